// The team room: seat places per team size, seating over a sequence of pushes, the captain's
// buttons, the shout's limit on a stepped wall clock, the invitation rows and the back key.
#include "dialog/team/SceneDialogTeam.h"

#include "dialog/friends/DialogWorldMsg.h"

#include "tests/Classes/Widget/MainLayerScene.h"
#include "tests/Classes/dialog/DialogTestFixture.h"
#include "tests/Classes/dialog/team/TeamSeed.h"

#include "core/GameDelegate.h"
#include "data/PlayerInviteManager.h"
#include "dialog/team/TeamRoomLayout.h"
#include "engine/base/ManualClock.h"
#include "engine/render/Label.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include <fstream>
#include <functional>

namespace {

using teamseed::kMe;

// Hands every team-room push to the room, as the lobby does.
struct RoomFeed {
    // Null until open() has created the room. A push that arrives while it is null is dropped by
    // the check in onPush.
    SceneDialogTeam* room = nullptr;
    bool onPush(const qv::rsp_teamroom& push)
    {
        if (room) room->refrshData(push);
        return true;
    }
};

// Labels under `node` whose text is `text`.
int labelsWithText(engine::Node* node, const std::string& text)
{
    // Counts the node itself and then its whole subtree by recursion. The text must match exactly,
    // so "text 16" does not count a label reading "text 161".
    int n = 0;
    if (auto* label = dynamic_cast<engine::Label*>(node))
        if (label->getString() == text) ++n;
    for (engine::Node* child : node->getChildren()) n += labelsWithText(child, text);
    return n;
}

// Fixture for the room tests. Pushes take the road PlayerInviteManager, feed, refrshData, so a
// test drives the room by pushing and then reads its seats, buttons and toasts.
class SceneDialogTeamTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        writeNumberedTexts();
        teamseed::allModes();
        teamseed::profile(10);
        // The pointer is kept in feedListener because TearDown has to hand the same delegate back
        // to removeDelegate.
        auto* listener = MakeDelegate(&feed, &RoomFeed::onPush);
        feedListener = listener;
        PlayerInviteManager::getInstance()->appendDelegate(listener);
    }
    void TearDown() override
    {
        // The delegate points at feed, a member of this fixture. It is unregistered before the
        // fixture is destroyed, or a later push could call into a dead object.
        PlayerInviteManager::getInstance()->removeDelegate(feedListener);
        // Drops the pointer to the ManualClock that the shout test installs. That clock is a local
        // of the test body and no longer exists here, so this comes before the base teardown.
        engine::setClock(nullptr);
        DialogTest::TearDown();
    }
    // The room of `modeId`, created as the lobby does on the first push (`captain` = own memtype 0).
    SceneDialogTeam* open(int modeId, bool captain = true)
    {
        // Sent before the room exists. In a fresh fixture feed.room is still null, so this push
        // reaches the manager but not refrshData. The other member, 20002, gets whichever of
        // memtype 0 and 2 the player does not have.
        PlayerInviteManager::getInstance()->onRspTeamRoom(
            teamseed::room(0, modeId, {{kMe, 0, captain ? 0 : 2}, {20002, 0, captain ? 2 : 0}}));
        SceneDialogTeam* room = SceneDialogTeam::create(modeId);
        EXPECT_NE(room, nullptr);
        GameComm::addDialogSceneToMainLayer(room);
        // Must come before the second push: only once feed.room is set does that push reach
        // refrshData.
        feed.room = room;
        PlayerInviteManager::getInstance()->onRspTeamRoom(
            teamseed::room(2, modeId, {{kMe, 0, captain ? 0 : 2}, {20002, 0, captain ? 2 : 0}}));
        return room;
    }
    // A push names only the members that change. Those it leaves out keep their seats, which is
    // why the steps of the seat test can send one member at a time.
    void push(int action, int modeId, const std::vector<teamseed::Member>& members)
    {
        PlayerInviteManager::getInstance()->onRspTeamRoom(teamseed::room(action, modeId, members));
    }
    // Gives the user ids in seat order, with 0 for a free seat: a three-seat room holding two
    // members reads {10001, 20002, 0}.
    std::vector<int> seated(SceneDialogTeam* room) const
    {
        std::vector<int> users;
        for (int i = 0; i < room->getSeatCount(); ++i)
            users.push_back(room->seatedUser(static_cast<engine::MenuItem*>(
                room->getSeatMenu()->getChildByTag(SceneDialogTeam::TAG_SEAT_FIRST + i))));
        return users;
    }
    engine::Node* seat(SceneDialogTeam* room, int index) const
    {
        return room->getSeatMenu()->getChildByTag(SceneDialogTeam::TAG_SEAT_FIRST + index);
    }
    std::vector<std::string> toasts() const { return widgettest::toastTextsOn(lobby); }

    RoomFeed feed;
    GameDelegateBase* feedListener = nullptr;
};

TEST(TeamRoomLayout, SeatPlacesForEveryTeamSize)
{
    // With this width the centre is 460, so top3 has x at 225, 695 and 460, and top5 has 345 and
    // 575 above 225, 460 and 695. The expected places are listed in the order in which seats are
    // numbered.
    const float w = 920;
    const engine::Vec2 top3[] = {{w / 2 - 235, 370}, {w / 2 + 235, 370}, {w / 2, 165}};
    const engine::Vec2 top5[] = {
        {w / 2 - 115, 370}, {w / 2 + 115, 370}, {w / 2 - 235, 165}, {w / 2, 165}, {w / 2 + 235, 165}};
    struct Case {
        int count;
        size_t seats;
        const engine::Vec2* layout;
    };
    // One to three seats take the leading entries of top3, four and five those of top5. A count of
    // 6 is capped at five places, and 0 and -1 give none, so the layout named in those two rows is
    // not read.
    const Case cases[] = {{0, 0, top3}, {1, 1, top3}, {2, 2, top3}, {3, 3, top3},
                          {4, 4, top5}, {5, 5, top5}, {6, 5, top5}, {-1, 0, top3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const std::vector<engine::Vec2> places = TeamRoomLayout::seatPositions(c.count, w);
        // Stops the test on a wrong size, because the loop below indexes c.layout with
        // places.size() as its bound and top3 has only three entries.
        ASSERT_EQ(places.size(), c.seats);
        for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], c.layout[i]) << "seat " << i;
    }
}

TEST(TeamRoomLayout, ShoutLimitAndText)
{
    // -1 stands for no shout yet and needs its own rule: taken as a time it would give 0 - (-1) =
    // 1 second, far below the limit of 16.
    EXPECT_TRUE(TeamRoomLayout::mayShout(0, -1)) << "the first shout";
    // The limit is inclusive at 16: 15 seconds after a shout is refused, 16 is allowed.
    EXPECT_FALSE(TeamRoomLayout::mayShout(1000 + 15, 1000));
    EXPECT_TRUE(TeamRoomLayout::mayShout(1000 + 16, 1000));
    EXPECT_EQ(TeamRoomLayout::shoutText(88, "Join:", "Teams"), "<reseaon>roomid=88</reseaon>Join: Teams ");
    EXPECT_STREQ(TeamRoomLayout::modeLook(91).titleFrame, "team_img_6.png");
    EXPECT_EQ(TeamRoomLayout::modeLook(12345).helpTextId, 379);
}

TEST_F(SceneDialogTeamTest, SeatsFollowJoinsAndLeavesAndAnOverflowIsLogged)
{
    // Starts before the room opens and lives for the whole test, so the counts compared below are
    // running totals.
    testsupport::LogCapture log;
    SceneDialogTeam* room = open(81);  // three seats
    ASSERT_EQ(room->getSeatCount(), 3);
    EXPECT_EQ(seated(room), (std::vector<int>{kMe, 20002, 0}));
    // The nickname and text 159 are joined with no space between them.
    EXPECT_EQ(room->getRoomTitle()->getString(), "member 10001text 159") << "the captain's name";

    struct Step {
        const char* what;
        std::vector<teamseed::Member> members;
        std::vector<int> seats;
        int errors;
    };
    // Each step starts from the seats the step before it left, so their order matters. In the
    // fourth, 30005 finds no seat and the rest of that push is skipped, so 30003 stays seated
    // although its entry has opt 1. The errors are totals, hence the last step still expects 1
    // while logging nothing new.
    const Step steps[] = {
        {"a third member takes the last seat", {{30003, 0, 2}}, {kMe, 20002, 30003}, 0},
        {"the second leaves: the seat is free again", {{20002, 1, 2}}, {kMe, 0, 30003}, 0},
        {"a newcomer takes the first free seat", {{30004, 0, 2}}, {kMe, 30004, 30003}, 0},
        {"a full room logs the overflow and stops", {{30005, 0, 2}, {30003, 1, 2}}, {kMe, 30004, 30003}, 1},
        {"a known member's update keeps the seat", {{30004, 0, 2}}, {kMe, 30004, 30003}, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        push(2, 81, step.members);
        EXPECT_EQ(seated(room), step.seats);
        EXPECT_EQ(log.count("SceneDialogTeam refrshData ERROR"), step.errors);
    }
    // Seat 1 belongs to 30004 after the steps. The same label pointer is checked before and after
    // the leave, so the label is hidden and shown rather than rebuilt.
    engine::Node* freeLabel = seat(room, 1)->getChildByTag(SceneDialogTeam::TAG_SEAT_FREE_LABEL);
    EXPECT_FALSE(freeLabel->isVisible());
    push(2, 81, {{30004, 1, 2}});
    EXPECT_TRUE(freeLabel->isVisible());
    // The content node stays in the seat when its member leaves; only its children go.
    EXPECT_EQ(seat(room, 1)->getChildByTag(SceneDialogTeam::TAG_SEAT_CONTENT)->getChildrenCount(), 0u);
}

TEST_F(SceneDialogTeamTest, StrangersGetAnAddFriendButtonFriendsAndThePlayerNone)
{
    // Seeded before the room opens, so the friend list is there when the seats are filled.
    teamseed::friends({{20002, 2, true, "Rival"}});
    SceneDialogTeam* room = open(61);
    push(2, 61, {{30003, 0, 2}});
    // Goes from the seat to its content and then to the button. The result is null when the
    // content holds no such button, which is what the player and the friend expect.
    auto addFriendOf = [&](int index) {
        return seat(room, index)
            ->getChildByTag(SceneDialogTeam::TAG_SEAT_CONTENT)
            ->getChildByTag(SceneDialogTeam::TAG_SEAT_ADD_FRIEND);
    };
    EXPECT_EQ(addFriendOf(0), nullptr) << "the player";
    EXPECT_EQ(addFriendOf(1), nullptr) << "a friend";
    ASSERT_NE(addFriendOf(2), nullptr) << "a stranger";
    EXPECT_NE(addFriendOf(2)->getChildByTag(30003), nullptr) << "the button carries the user id";
}

TEST_F(SceneDialogTeamTest, OnlyTheCaptainSeesMatchAndShoutAndMatchFollowsACaptainChange)
{
    for (bool captain : {true, false}) {
        SCOPED_TRACE(captain ? "captain" : "member");
        SceneDialogTeam* room = open(61, captain);
        EXPECT_EQ(room->getButton(SceneDialogTeam::TAG_MATCH)->isVisible(), captain);
        // Both buttons start from the player's own memtype. The push that follows swaps the two
        // memtypes, and from there they part: match is expected to flip, shout to stay.
        EXPECT_EQ(room->getButton(SceneDialogTeam::TAG_SHOUT)->isVisible(), captain);
        // The captain's seat passes to the other member.
        push(2, 61, {{kMe, 0, captain ? 2 : 0}, {20002, 0, captain ? 0 : 2}});
        EXPECT_EQ(room->getButton(SceneDialogTeam::TAG_MATCH)->isVisible(), !captain);
        EXPECT_EQ(room->getButton(SceneDialogTeam::TAG_SHOUT)->isVisible(), captain)
            << "the shout keeps the look it had when the room opened";
        room->removeFromParent();
        // The second pass calls open() again, whose first push comes before the new room is
        // created. Without this reset that push would go to the room just removed.
        feed.room = nullptr;
        settle();
    }
}

TEST_F(SceneDialogTeamTest, ShoutIsRefusedWithinSixteenSeconds)
{
    engine::ManualClock clock(0, 1700000000000LL);
    engine::setClock(&clock);
    SceneDialogTeam* room = open(61);
    engine::Node* shout = room->getButton(SceneDialogTeam::TAG_SHOUT);
    struct Step {
        double after;
        const char* toast;
        bool sent;
    };
    // `after` counts from the previous step, so the presses fall at 0, 15, 16 and 26 seconds. The
    // press at 16 passes because the last sent shout was at 0: the refused one at 15 does not
    // restart the wait. The press at 26 is only 10 seconds after the one at 16.
    const Step steps[] = {{0, "text 91", true}, {15, "text 364", false}, {1, "text 91", true}, {10, "text 364", false}};
    // Matches the value the room holds before its first shout. It moves only on steps that send,
    // so a refused press must leave the room's time as it was.
    double last = -1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.after);
        clock.advance(step.after);
        room->onMenuCallback(shout);
        if (step.sent) last = clock.monotonicSeconds();
        EXPECT_EQ(room->getLastShoutTime(), last);
        // An assertion, since back() on an empty vector is undefined.
        ASSERT_FALSE(toasts().empty());
        EXPECT_EQ(toasts().back(), step.toast);
    }
}

TEST_F(SceneDialogTeamTest, TheWorldChatButtonSlidesInTheRoomsOwnPanelOnce)
{
    SceneDialogTeam* room = open(61);
    engine::Node* button = room->getButton(SceneDialogTeam::TAG_WORLD_CHAT);
    room->onMenuCallback(button);
    auto* panel = dynamic_cast<DialogWorldMsg*>(room->getChildByTag(TAG_DIALOG_WORLD_MSG_IN_TEAM));
    ASSERT_NE(panel, nullptr) << "the room keeps its own panel, not the lobby's";
    EXPECT_EQ(dialogLayer()->getChildByTag(TAG_DIALOG_WORLD_MSG), nullptr);
    room->onMenuCallback(button);
    // Counted by hand because getChildByTag returns one child and would not reveal a second panel
    // with the same tag.
    int panels = 0;
    for (engine::Node* child : room->getChildren()) panels += child->getTag() == TAG_DIALOG_WORLD_MSG_IN_TEAM ? 1 : 0;
    EXPECT_EQ(panels, 1);
}

TEST_F(SceneDialogTeamTest, FriendRowsOfferAnInviteUnlessTheFriendIsSeated)
{
    // Only Rival and Owl pass the filter: Offline has relation 2 but is not online, and Asking is
    // online with relation 1.
    teamseed::friends(
        {{20002, 2, true, "Rival"}, {30003, 2, true, "Owl"}, {30004, 2, false, "Offline"}, {30005, 1, true, "Asking"}});
    SceneDialogTeam* room = open(61);
    ASSERT_EQ(room->getOnlineFriends().size(), 2u) << "online friends of relation 2 only";
    engine::TableView* table = room->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(room->numberOfCellsInTableView(table), 2);
    // Four and a half rows fit the table's height, so a longer list shows a cut row at the bottom.
    EXPECT_FLOAT_EQ(room->tableCellSizeForIndex(table, 0).height, SceneDialogTeam::FRIEND_TABLE_HEIGHT / 4.5f);
    // Rows keep the seeded order, so row 0 is 20002, whom open() has seated, and row 1 is 30003,
    // who is not in the room.
    engine::TableViewCell* seatedRow = room->tableCellAtIndex(table, 0);
    EXPECT_EQ(labelsWithText(seatedRow, "text 299"), 1) << "Rival sits in the room";
    engine::TableViewCell* freeRow = room->tableCellAtIndex(table, 1);
    EXPECT_EQ(labelsWithText(freeRow, "text 299"), 0);
    EXPECT_EQ(labelsWithText(freeRow, "text 161"), 1) << "the invite button's label";
}

TEST_F(SceneDialogTeamTest, BackKeyLeavesUnlessMatchingRuns)
{
    SceneDialogTeam* room = open(61);
    // An empty node will do, because the back key is held off by the tag found in the dialog
    // layer.
    engine::Node* overlay = engine::Node::create();
    dialogLayer()->addChild(overlay, 0, TAG_DIALOG_MATCH);
    backKey();
    EXPECT_EQ(room->getParent(), dialogLayer()) << "the room stays while matching runs";
    overlay->removeFromParent();
    backKey();
    // Looks the room up by tag instead of using `room`, which may have been freed when it left.
    EXPECT_EQ(dialogLayer()->getChildByTag(TAG_DIALOG_TEAM), nullptr);
}

}  // namespace
