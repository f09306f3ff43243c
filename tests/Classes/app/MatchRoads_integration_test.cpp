// The roads a player takes from the lobby into a match, end to end over the loopback peer: a single
// match up to the sprite choice, cancelling a match, a team room with a friend invited, joining and
// the captain matching, the mode picker, and invitations from the scripted friend accepted or refused.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/WidgetRichText.h"
#include "core/GameComm.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/PlayerInviteManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/match/DialogMatchGame.h"
#include "dialog/match/DialogModelChose.h"
#include "dialog/team/DialogInvite.h"
#include "dialog/team/SceneDialogTeam.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "msg_chat.pb.h"
#include "msg_invite.pb.h"
#include "msg_presentgame.pb.h"
#include "support/LogCapture.h"
#include "tests/peer/PeerTeamHandlers.h"

namespace {

using qvpeer::Role;

// The hall of these roads: a single mode and two team modes the player's level opens.
const char* const kHall = R"(model {
  modeltype: 1
  obj { modelid: 41 status: 1 seq: 1 name: "Solo" maxplayer: 8 teammember: 1 playtime: 180 hasfog: false gradeid: 1 }
}
model {
  modeltype: 2
  obj { modelid: 61 status: 1 seq: 1 name: "Teams" maxplayer: 10 teammember: 5 playtime: 300 hasfog: true gradeid: 1 }
  obj { modelid: 91 status: 1 seq: 2 name: "Five" maxplayer: 10 teammember: 5 playtime: 300 hasfog: true gradeid: 1 }
}
)";

// The scripted friend, online.
const char* const kFriends = R"(userid: 10001
friends { userid: 20002 relation: 2 nick: "Rival" iconid: 1 grade: 1 online: 1 }
)";

// Fixture that enters the lobby with a scripted hall and friend list, then offers short ways to
// open a road, find the dialog it leads to and read what the peer was asked. Tests check both
// ends: the dialogs on screen and the fields of the requests.
class MatchRoadsTest : public LobbyRoadTest {
protected:
    // The replies must be scripted before enterLobby, otherwise the lobby could fill itself from
    // the peer's default hall and friends.
    void SetUp() override
    {
        // The matching manager outlives the flow; each test starts it anew on the new hub.
        GamePresenceManager::removeSelf();
        LobbyRoadTest::SetUp();
        peer.setReply("qv.rsp_hall", kHall);
        peer.setReply("qv.rsp_my_friend", kFriends);
        ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    }

    // The base fixture takes the flow down while the matching manager still exists; only then is
    // the manager removed, so nothing of this test reaches the next.
    void TearDown() override
    {
        LobbyRoadTest::TearDown();
        GamePresenceManager::removeSelf();
    }

    // Null means that no dialog with this tag is open, which the tests use both to wait for one
    // and to check that it has closed.
    engine::Node* dialog(int tag) const { return lobby->getDialogLayer()->getChildByTag(tag); }
    SceneDialogTeam* teamRoom() const { return dynamic_cast<SceneDialogTeam*>(dialog(TAG_DIALOG_TEAM)); }
    // Opens the button's screen through the lobby's table, without a touch or the menu in between.
    void press(int lobbyButton) { LobbyScreenTable::open(lobbyButton); }

    // The last request of `type` the peer received, parsed.
    template <class M> M lastRequest(const std::string& type) const
    {
        M msg;
        const auto requests = peer.requests(type);
        if (!requests.empty()) msg.ParseFromString(requests.back().payload);
        return msg;
    }
    // Counts from the start of the peer's record, so a request sent earlier in the same test also
    // satisfies it.
    bool requested(const std::string& type, size_t count = 1) const { return peer.requests(type).size() >= count; }
    // Labels under `node` whose text is `text`.
    static int labelsWithText(engine::Node* node, const std::string& text)
    {
        int n = 0;
        if (auto* label = dynamic_cast<engine::Label*>(node))
            if (label->getString() == text) ++n;
        for (engine::Node* child : node->getChildren()) n += labelsWithText(child, text);
        return n;
    }
};

TEST_F(MatchRoadsTest, SingleMatchFromTheLobbyButtonToTheSpriteChoice)
{
    press(BTN_MATCH_41);
    // The request may already have reached the peer when press returns, in which case the wait is
    // skipped.
    ASSERT_TRUE(requested("qv.req_match_game") || runUntil([&] { return requested("qv.req_match_game"); }, 5));
    // The overlay opens on the reply and enters the found match; the room replaces it (all of it may
    // pass within one frame on loopback).
    ASSERT_TRUE(runUntil([&] { return requested("qv.req_presence_game"); }, 10)) << "the found match was not entered";
    ASSERT_TRUE(runUntil([&] { return dialog(TAG_DIALOG_SELECT_ROLE_SINGLE) != nullptr; }, 5)) << "no sprite choice";
    // The sprite choice must have replaced the matching overlay, not just been laid over it.
    EXPECT_EQ(dialog(TAG_DIALOG_MATCH), nullptr);
    const auto entered = lastRequest<qv::req_presence_game>("qv.req_presence_game");
    EXPECT_EQ(entered.action(), qv::req_presence_game::ACT_GAME_IN);
    EXPECT_EQ(entered.modelid(), 41);
    // The found match has moved the target from the hall to the battle's server. The cancelling
    // test below checks the way back.
    EXPECT_EQ(GameManager::getInstance()->getGameUser()->targetServerId, 9412) << "the battle's server";
    EXPECT_EQ(GamePresenceManager::getInstance()->getTeamChoseInfoCount(), 2);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(MatchRoadsTest, CancellingAMatchClosesTheOverlayAndPointsBackAtTheHall)
{
    // Matching begins but nothing is found.
    peer.setHandler("qv.req_match_game", [](qvpeer::PeerExchange& e) { e.reply("qv.rsp_match_game"); });
    press(BTN_MATCH_41);
    ASSERT_TRUE(runUntil([&] { return dialog(TAG_DIALOG_MATCH) != nullptr; }, 10));
    auto* overlay = static_cast<DialogMatchGame*>(dialog(TAG_DIALOG_MATCH));
    EXPECT_EQ(overlay->getHeadRow()->getChildrenCount(), 1u) << "the peer's one matched player";
    ASSERT_NE(overlay->getMatchTimeLabel(), nullptr);
    // Activates the real button, so its callback is tested too. The overlay's closing is awaited,
    // not expected at once.
    overlay->getCancelButton()->activate();
    ASSERT_TRUE(runUntil([&] { return dialog(TAG_DIALOG_MATCH) == nullptr; }, 10));
    EXPECT_EQ(lastRequest<qv::req_cancel_match>("qv.req_cancel_match").modelid(), 41);
    GameUser* user = GameManager::getInstance()->getGameUser();
    // After cancelling, later requests must go to the hall again and no mode may remain chosen, or
    // the next match would start from stale state.
    EXPECT_EQ(user->targetServerId, user->hallServerId);
    EXPECT_EQ(GamePresenceManager::getInstance()->modelId, 0);
}

TEST_F(MatchRoadsTest, TeamRoomInviteAFriendWhoJoinsShoutAndMatchAsCaptain)
{
    press(BTN_TEAM_61);
    ASSERT_TRUE(runUntil([&] { return teamRoom() != nullptr; }, 10)) << "no team room";
    SceneDialogTeam* room = teamRoom();
    // The five seats come from teammember: 5 of mode 61 in the scripted hall.
    EXPECT_EQ(room->getSeatCount(), 5);
    EXPECT_TRUE(PlayerInviteManager::getInstance()->isCaptain());
    EXPECT_TRUE(room->getButton(SceneDialogTeam::TAG_MATCH)->isVisible());
    EXPECT_FALSE(GameComm::isExistWaitDialog());

    // The friends tab offers the online friend; inviting seats the friend.
    ASSERT_EQ(room->getOnlineFriends().size(), 1u);
    // Asks for the cell directly by index. Row 0 is the only friend, and the nick must appear in
    // it exactly once.
    engine::TableViewCell* row = room->tableCellAtIndex(room->getTableView(), 0);
    EXPECT_EQ(labelsWithText(row, "Rival"), 1);
    // Invite-all covers the online friends, here just one, which is why the request is expected to
    // list a single user.
    room->onMenuCallback(room->getButton(SceneDialogTeam::TAG_INVITE_ALL));
    ASSERT_TRUE(runUntil([&] { return room->checkFriendInTeam(qvpeer::kScriptedFriend); }, 10))
        << "the friend never came";
    const auto invite = lastRequest<qv::req_invite_game>("qv.req_invite_game");
    EXPECT_EQ(invite.roomid(), 88);
    ASSERT_EQ(invite.userlist_size(), 1);
    EXPECT_EQ(invite.userlist(0), qvpeer::kScriptedFriend);
    // Seat tags are consecutive, so TAG_SEAT_FIRST + 1 is the second seat, where the friend has to
    // sit.
    EXPECT_EQ(room->seatedUser(static_cast<engine::MenuItem*>(
                  room->getSeatMenu()->getChildByTag(SceneDialogTeam::TAG_SEAT_FIRST + 1))),
              qvpeer::kScriptedFriend);

    // The shout offers the room in the world chat.
    room->onMenuCallback(room->getButton(SceneDialogTeam::TAG_SHOUT));
    ASSERT_TRUE(runUntil([&] { return requested("qv.req_world_chat"); }, 5));
    // rfind with position 0 can match only at the very start, so this is a starts-with test: the
    // room tag must lead the message, and whatever follows it is left open.
    EXPECT_EQ(lastRequest<qv::req_world_chat>("qv.req_world_chat").msg().rfind("<reseaon>roomid=88</reseaon>", 0), 0u);

    // The captain matches with the room as the team.
    room->onMenuCallback(room->getButton(SceneDialogTeam::TAG_MATCH));
    // Entering the found game comes after asking for a match, so once this request has arrived the
    // match request read below is there as well.
    ASSERT_TRUE(runUntil([&] { return requested("qv.req_presence_game"); }, 10)) << "the found match was not entered";
    const auto match = lastRequest<qv::req_match_game>("qv.req_match_game");
    EXPECT_EQ(match.modelid(), 61);
    // The room number doubles as the team number: 88 in the invitation and 88 again here.
    EXPECT_EQ(match.teamid(), 88);
    ASSERT_TRUE(runUntil([&] { return dialog(TAG_DIALOG_SELECT_ROLE_TEAM) != nullptr; }, 5)) << "no team sprite choice";
    EXPECT_EQ(teamRoom(), nullptr) << "the room made way for the sprite choice";
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(MatchRoadsTest, TheModePickerAsksForARoomOfTheChosenMode)
{
    press(BTN_MODEL_CHOSE);
    // The picker is read right after press with no wait, so it has to open within the call.
    auto* picker = dynamic_cast<DialogModelChose*>(dialog(TAG_DIALOG_MODEL_CHOSE));
    ASSERT_NE(picker, nullptr);
    // Modes 91 and 81 both have a button in the picker; the hall's list decides which is visible.
    // Only 41, 61 and 91 are in kHall.
    EXPECT_TRUE(picker->getModeButton(91)->isVisible());
    EXPECT_FALSE(picker->getModeButton(81)->isVisible()) << "not in this hall";
    // No mode is touched before confirming, so the request for 91 below also pins down which mode
    // the picker has chosen when it opens.
    picker->onClickSure(nullptr);
    ASSERT_TRUE(runUntil([&] { return teamRoom() != nullptr; }, 10));
    EXPECT_EQ(lastRequest<qv::req_opt_teamroom>("qv.req_opt_teamroom").modelid(), 91);
    EXPECT_EQ(teamRoom()->getModeId(), 91);
    EXPECT_EQ(dialog(TAG_DIALOG_MODEL_CHOSE), nullptr) << "the lobby closed the picker";
}

TEST_F(MatchRoadsTest, AnInvitationUpdatesInPlaceAndAcceptingJoinsTheFriendsRoom)
{
    // Pushed without a body of its own, so the peer's standard invitation is sent.
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_beinvite_game"));
    ASSERT_TRUE(runUntil([&] { return dialog(TAG_DIALOG_INVITE) != nullptr; }, 10));
    auto* box = static_cast<DialogInvite*>(dialog(TAG_DIALOG_INVITE));
    EXPECT_EQ(box->getTipText()->getText(), "Rival invites you to a team battle");

    // A second invitation updates the open box; one without a text keeps the text.
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_beinvite_game", "fromid: 20002 roomid: 78 tip: \"Come to 78\""));
    // The changed room number is the sign that the second push has been handled; only then does
    // the text tell anything.
    ASSERT_TRUE(runUntil([&] { return box->getRoomId() == 78; }, 10));
    EXPECT_EQ(box->getTipText()->getText(), "Come to 78");
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_beinvite_game", "fromid: 20002 roomid: 79"));
    ASSERT_TRUE(runUntil([&] { return box->getRoomId() == 79; }, 10));
    EXPECT_EQ(box->getTipText()->getText(), "Come to 78");
    // Counted by type over all children, because a lookup by tag returns one box and would hide a
    // second.
    int boxes = 0;
    for (engine::Node* child : lobby->getDialogLayer()->getChildren())
        if (dynamic_cast<DialogInvite*>(child)) ++boxes;
    EXPECT_EQ(boxes, 1) << "no second box";

    // Accepting has to use the latest room. The box went from the first invitation's room to 78
    // and then 79, so 79 is expected in the request.
    box->onClickSure(nullptr);
    ASSERT_TRUE(runUntil([&] { return teamRoom() != nullptr; }, 10)) << "the friend's room never opened";
    const auto agree = lastRequest<qv::req_agree_invite>("qv.req_agree_invite");
    EXPECT_EQ(agree.touserid(), qvpeer::kScriptedFriend);
    EXPECT_EQ(agree.roomid(), 79);
    SceneDialogTeam* room = teamRoom();
    EXPECT_FALSE(GameComm::isExistWaitDialog());
    // The guest's side of the room: the same dialog as the captain's, but with the match button
    // hidden and both players, 20002 and 10001, seated.
    EXPECT_FALSE(PlayerInviteManager::getInstance()->isCaptain());
    EXPECT_FALSE(room->getButton(SceneDialogTeam::TAG_MATCH)->isVisible()) << "only the captain matches";
    EXPECT_TRUE(room->checkFriendInTeam(qvpeer::kScriptedFriend));
    EXPECT_TRUE(room->checkFriendInTeam(10001));

    // Leaving sends the leave request and closes the room at once.
    room->onMenuCallback(room->getButton(SceneDialogTeam::TAG_LEAVE));
    // Checked without a wait: the room closes on the press itself and doesn't depend on an answer
    // from the server.
    EXPECT_EQ(teamRoom(), nullptr);
    ASSERT_TRUE(runUntil([&] { return requested("qv.req_opt_teamroom"); }, 5));
    // Action 1 is the leave, and it must name the room that was joined, 79.
    EXPECT_EQ(lastRequest<qv::req_opt_teamroom>("qv.req_opt_teamroom").action(), 1);
    EXPECT_EQ(lastRequest<qv::req_opt_teamroom>("qv.req_opt_teamroom").roomid(), 79);
}

TEST_F(MatchRoadsTest, ARefusedInvitationSendsNothing)
{
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_beinvite_game"));
    ASSERT_TRUE(runUntil([&] { return dialog(TAG_DIALOG_INVITE) != nullptr; }, 10));
    static_cast<DialogInvite*>(dialog(TAG_DIALOG_INVITE))->onClickCancel(nullptr);
    EXPECT_EQ(dialog(TAG_DIALOG_INVITE), nullptr);
    // An absence can't be waited for, so half a second is allowed in which a wrongly sent request
    // would still reach the peer.
    runFor(0.5);
    EXPECT_TRUE(peer.requests("qv.req_agree_invite").empty());
    EXPECT_EQ(teamRoom(), nullptr);
}

}  // namespace
