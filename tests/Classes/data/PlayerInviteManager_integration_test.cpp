/*
 * Delivers protobuf replies to the team-room singleton through the fixture's hub and checks the
 * member list it keeps, the requests it sends, the tips it shows and the delegates it calls. Room
 * replies are built with push, which also delivers them, and the result is read back as a list of
 * user ids or through the getters. The singleton is created after the base fixture is set up and
 * removed before it is torn down, so its handlers live within the life of the hub they are
 * registered with.
 */
#include "data/PlayerInviteManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_invite.pb.h"

using namespace playertest;

namespace {

class PlayerInviteManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        room();  // its handlers exist from here on
    }
    void TearDown() override
    {
        PlayerInviteManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    PlayerInviteManager* room() { return PlayerInviteManager::getInstance(); }

    struct Member {
        int userid;
        int opt;
        int memtype;  // -1: absent
    };
    // A negative roomid leaves the field unset, which is how a test sends a reply that names no
    // room. The nickname follows from the id, so user 2 is "p2".
    void push(int action, int roomid, std::initializer_list<Member> members)
    {
        qv::rsp_teamroom rsp;
        rsp.set_action(action);
        if (roomid >= 0) rsp.set_roomid(roomid);
        for (const Member& m : members) {
            qv::obj_member_info* info = rsp.add_members();
            info->set_opt(m.opt);
            info->mutable_user()->set_userid(m.userid);
            info->mutable_user()->set_nickname("p" + std::to_string(m.userid));
            // Leaving the field out is not the same as sending 0: a member sent with 0 becomes
            // captain, while one sent without it reads as memtype 2.
            if (m.memtype >= 0) info->set_memtype(m.memtype);
        }
        deliver(rsp);
    }
    std::vector<int> memberIds()
    {
        std::vector<int> ids;
        for (int i = 0; i < room()->getListCount(); ++i) ids.push_back(room()->getListByIndex(i)->user->userid);
        return ids;
    }
};

}  // namespace

TEST_F(PlayerInviteManagerTest, ActionZeroResetsTheRoomAndLeaversGoAfterTheListeners)
{
    Recorder listener;
    std::vector<std::vector<int>> seen;
    // Takes a copy of the list at the moment the listener runs, because by the time deliver
    // returns the leavers are already gone.
    listener.then = [&](void*) { seen.push_back(memberIds()); };
    room()->appendDelegate(listener.make());

    // The own user has memtype 0 and so is the captain; user 2 comes without a memtype.
    push(0, 7, {{kOwnUserId, 0, 0}, {2, 0, -1}});
    EXPECT_EQ(room()->getRoomId(), 7);
    EXPECT_EQ(memberIds(), (std::vector<int>{kOwnUserId, 2}));
    EXPECT_EQ(room()->getCaptain(), room()->getListByIndex(0));
    EXPECT_TRUE(room()->isCaptain());
    EXPECT_EQ(room()->getListByUId(2)->memtype, 2) << "a member seen without memtype is no captain";
    EXPECT_EQ(room()->getListByUId(2)->user->nickname, "p2");

    // Other actions merge; a member with opt 1 is still listed while the listeners run.
    push(2, -1, {{3, 0, -1}, {2, 1, -1}});
    // User 3 was appended behind 2 before the listeners ran, although the reply lists 3 first and
    // marks 2 as leaving. Afterwards 2 is dropped, which gives the own user and 3, and the room
    // stays 7 because the reply carried no roomid.
    EXPECT_EQ(seen.back(), (std::vector<int>{kOwnUserId, 2, 3}));
    EXPECT_EQ(memberIds(), (std::vector<int>{kOwnUserId, 3}));
    EXPECT_EQ(room()->getRoomId(), 7);

    // A new room starts a new member list.
    push(0, 9, {{5, 0, 0}});
    // Only user 5 is left, with memtype 0, so the captain is now somebody else and isCaptain turns
    // false.
    EXPECT_EQ(memberIds(), (std::vector<int>{5}));
    EXPECT_FALSE(room()->isCaptain());
    EXPECT_EQ(room()->getListByIndex(1), nullptr);
    EXPECT_EQ(room()->getListByIndex(-1), nullptr);
    // Members' profiles never touch the player's own record.
    EXPECT_EQ(hub->getGameUser()->getUserId(), kOwnUserId);
    EXPECT_EQ(hub->getGameUser()->getGameUserdata(), nullptr);
}

TEST_F(PlayerInviteManagerTest, RoomRequests)
{
    push(0, 7, {{kOwnUserId, 0, 0}});
    // Of the actions tried, only 1 sends the room id. A model goes out with action 0 unless it is
    // -1, and is left out for the others: {0, 61} sends 61, {3, 61} sends none.
    const struct {
        int action, model;
        bool hasRoom, hasModel;
    } cases[] = {{0, -1, false, false}, {0, 61, false, true}, {1, 81, true, false}, {3, 61, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << "/" << c.model);
        room()->onReqOptTeamRoom(c.action, c.model);
        const auto req = expectRequest<qv::req_opt_teamroom>();
        EXPECT_EQ(req.action(), c.action);
        // The has_ checks come first because an unset protobuf number reads as 0, so the value
        // alone would not show that a field was left out.
        EXPECT_EQ(req.has_roomid(), c.hasRoom);
        if (c.hasRoom) {
            EXPECT_EQ(req.roomid(), 7);
        }
        EXPECT_EQ(req.has_modelid(), c.hasModel);
        if (c.hasModel) {
            EXPECT_EQ(req.modelid(), c.model);
        }
    }
    room()->onReqIniviteGame({});
    auto invite = expectRequest<qv::req_invite_game>();
    // The room comes from the manager's own state, set to 7 by the push above, and an empty user
    // list still produces a request.
    EXPECT_EQ(invite.roomid(), 7);
    EXPECT_EQ(invite.userlist_size(), 0);
    room()->onReqIniviteGame({4, 3, 9});
    invite = expectRequest<qv::req_invite_game>();
    EXPECT_EQ(std::vector<int>(invite.userlist().begin(), invite.userlist().end()), (std::vector<int>{4, 3, 9}));

    // Agreeing and applying concern somebody else's room, so the id comes from the caller: 34 and
    // 56 go out, not the current 7.
    room()->onReqAgreeInvite(12, 34);
    const auto agree = expectRequest<qv::req_agree_invite>();
    EXPECT_EQ(agree.touserid(), 12);
    EXPECT_EQ(agree.roomid(), 34);
    room()->onReqApplyInvite(56);
    const auto apply = expectRequest<qv::req_apply_invite>();
    EXPECT_EQ(apply.userid(), kOwnUserId);
    EXPECT_EQ(apply.roomid(), 56);
}

TEST_F(PlayerInviteManagerTest, ResultsHideTheWaitingOverlayAndShowTheirTips)
{
    // The overlay has to be on screen first, otherwise the null parent checked after the reply
    // would prove nothing.
    DialogWaiting::getInstance(nullptr, false);
    DialogWaiting::show();
    ASSERT_NE(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);

    qv::rsp_opt_teamroom result;
    result.mutable_result()->set_result(1);
    result.mutable_result()->set_tip("room is full");
    deliver(result);
    EXPECT_EQ(DialogWaiting::getInstance(nullptr, false)->getParent(), nullptr);
    EXPECT_FALSE(DialogWaiting::getInstance(nullptr, false)->blockTouches);

    qv::rsp_invite_game invited;
    invited.mutable_result()->set_result(1);
    invited.mutable_result()->set_tip("player is busy");
    deliver(invited);
    deliver(result);  // the overlay is not shown: only the tip
    EXPECT_EQ(toasts(), (std::vector<std::string>{"room is full", "player is busy", "room is full"}));
    // Neither kind of result touches the room state, which still has its initial id of 0.
    EXPECT_EQ(room()->getRoomId(), 0);
}

TEST_F(PlayerInviteManagerTest, InvitationsReachTheOneCallback)
{
    Tally first, second;
    // The manager owns the delegate it is given. The Tally outlives it and counts both its calls
    // and the delegates still alive, so deletion can be checked from outside.
    room()->setBeInviteDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_beinvite_game&>>(first));
    room()->setBeInviteDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_beinvite_game&>>(second));
    EXPECT_EQ(first.alive, 0) << "a replaced callback is deleted";
    qv::rsp_beinvite_game invite;
    invite.set_fromid(3);
    invite.set_roomid(8);
    deliver(invite);
    EXPECT_EQ(second.calls, 1);
    Tally listener;
    room()->appendDelegate(new CountedDelegate<GameDelegateFor<const qv::rsp_teamroom&>>(listener));
    // Removing the manager must delete the invitation callback and the appended listener alike,
    // since the test keeps no pointer to either.
    PlayerInviteManager::removeSelf();
    EXPECT_EQ(second.alive, 0);
    EXPECT_EQ(listener.alive, 0);
    // A handler that outlived the manager would call into deleted delegates here.
    deliver(invite);  // no handler left
}
