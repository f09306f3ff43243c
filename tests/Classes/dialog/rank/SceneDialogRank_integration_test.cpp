// The rankings road over the loopback peer: the lobby's rankings button, the grade ranking with the
// player's own entry, the fog ranking without one, and a sprite's mastery and star requests.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "Widget/DialogWaiting.h"
#include "data/PlayerRankManager.h"
#include "dialog/LobbyFrame.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/TabStrip.h"
#include "dialog/rank/DialogMasteryRank.h"
#include "dialog/rank/SceneDialogRank.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "scene/SceneMain.h"
#include "support/ScreenCheck.h"
#include "tests/peer/Peer.h"

namespace {

// Walks the rankings dialog from the lobby against a scripted peer, and judges it by what is on
// screen and by which requests the peer received. Each test enters the lobby, opens the dialog
// through openRank and waits until isAwaitingFirstReply turns false before it reads any rows. From
// there, taps switch tabs and press buttons, while runUntil pumps the program until a condition
// holds or its limit runs out. The dialog layer's child order is shared ground: the last child is
// taken as the top dialog, so pop-ups must be closed before the rankings are looked for there
// again.
class RankRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here before the screen is used.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
    }
    SceneDialogRank* openRank()
    {
        // Null covers both a refused opening and a top dialog of another type, so callers assert
        // on the result before using it.
        if (!LobbyScreenTable::open(BTN_RANK)) return nullptr;
        return dynamic_cast<SceneDialogRank*>(lobby->getDialogLayer()->getChildren().back());
    }
    static void tap(engine::Node* node) { tapCentre(node); }
    static engine::Node* findTag(engine::Node* node, int tag) { return testsupport::ScreenCheck::byTag(tag, node); }
    // The first child of the own node is the player's row; null user data on it means that the
    // player has no entry.
    static void* ownEntry(SceneDialogRank* rank) { return rank->getOwnNode()->getChildren().at(0)->getUserData(); }
    // The overlay is one shared object, and having a parent is what counts as being shown.
    static bool waiting() { return DialogWaiting::getInstance(nullptr, false)->getParent() != nullptr; }

    testsupport::ScreenCheck screen;
};

TEST_F(RankRoadTest, GradeAndFogRankingsThenASpritesRankings)
{
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    // Taken before the dialog opens, so that ranking requests made on the way into the lobby don't
    // count; opening must add exactly one.
    const size_t gradeAsked = peer.requests("qv.req_rank").size();
    SceneDialogRank* rank = openRank();
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_rank").size() == gradeAsked + 1; }, 5));
    // The request reaching the peer and the reply being handled are separate moments, so each gets
    // its own wait.
    ASSERT_TRUE(runUntil([&] { return !rank->isAwaitingFirstReply(); }, 5));
    EXPECT_FALSE(waiting());
    EXPECT_EQ(rank->getRankTable()->getCellCount(), 5);
    EXPECT_NE(ownEntry(rank), nullptr) << "the grade reply carries the player's own entry";

    tap(rank->getLeftTabs()->getTab(1));
    EXPECT_EQ(rank->getCurrentTab(), SceneDialogRank::TAB_FOG);
    // No wait comes between the tap and this count, so the fog rows must be ready as soon as the
    // tab switches.
    EXPECT_EQ(rank->getRankTable()->getCellCount(), 2);
    EXPECT_EQ(ownEntry(rank), nullptr) << "the fog reply has no own entry";

    // Mastery: one sprite's button asks for its mastery ranking only.
    tap(rank->getLeftTabs()->getTab(2));
    ASSERT_EQ(rank->getCurrentTab(), SceneDialogRank::TAB_MASTERY);
    runFor(0.1);
    engine::Node* button = findTag(rank->getSpriteTable(), SceneDialogRank::TAG_SHOW_RANK);
    ASSERT_NE(button, nullptr);
    tap(button);
    EXPECT_TRUE(waiting());
    ASSERT_TRUE(runUntil([&] { return !waiting(); }, 5)) << "the mastery reply takes the waiting overlay away";
    auto* mastery = dynamic_cast<DialogMasteryRank*>(lobby->getDialogLayer()->getChildren().back());
    ASSERT_NE(mastery, nullptr) << "the mastery ranking opens over the rankings";
    // Both rankings use the same dialog class; isStar is what tells the mastery pop-up from the
    // star one.
    EXPECT_FALSE(mastery->isStar());
    EXPECT_EQ(mastery->getTable()->getCellCount(), 4);
    EXPECT_NE(mastery->getOwnMastery(), nullptr);
    tap(mastery->getBackButton());
    runFor(0.1);
    // The pop-up is gone (and freed): the rankings are the top dialog again.
    ASSERT_FALSE(lobby->getDialogLayer()->getChildren().empty());
    EXPECT_EQ(lobby->getDialogLayer()->getChildren().back(), rank) << "only the pop-up closes";
    EXPECT_EQ(peer.requests("qv.req_spirite_rank").size(), 1u);
    EXPECT_EQ(peer.requests("qv.req_spirite_star_rank").size(), 0u);

    tap(rank->getLeftTabs()->getTab(3));
    ASSERT_EQ(rank->getCurrentTab(), SceneDialogRank::TAB_STAR);
    runFor(0.1);
    // Looked up again after the tab switch, because the pointer found on the mastery tab may
    // belong to a cell that is no longer there.
    button = findTag(rank->getSpriteTable(), SceneDialogRank::TAG_SHOW_RANK);
    ASSERT_NE(button, nullptr);
    tap(button);
    ASSERT_TRUE(runUntil([&] { return !waiting(); }, 5));
    // The counts run over the whole test: mastery staying at 1 while star goes from 0 to 1 shows
    // that this button sent the star request alone.
    EXPECT_EQ(peer.requests("qv.req_spirite_rank").size(), 1u);
    EXPECT_EQ(peer.requests("qv.req_spirite_star_rank").size(), 1u);
    auto* stars = dynamic_cast<DialogMasteryRank*>(lobby->getDialogLayer()->getChildren().back());
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->isStar());
    EXPECT_EQ(stars->getTable()->getCellCount(), 2);
    EXPECT_EQ(stars->getOwnStar(), nullptr) << "the star reply has no own entry";
    tap(stars->getBackButton());
    runFor(0.1);

    tap(rank->getFrame()->getBackButton());
    runFor(0.1);
    EXPECT_EQ(lobby->getDialogLayer()->getChildByTag(TAG_DIALOG_RANK), nullptr);
    // Covers the whole exchange above, so a complaint the peer recorded at any step fails the test
    // here.
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(RankRoadTest, GradeRankingWithoutTheOwnEntry)
{
    // Set before login so that it is in place whenever the client first asks. The one entry
    // belongs to user 20001, not to player 10001, and the reply has no own-entry field, which must
    // leave getMyGrade null.
    peer.setReply("qv.rsp_rank", R"(userid: 10001
graderank { graderank { rank: 0 userid: 20001 name: "Iron Owl" grade: 6 star: 12 } })");
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    SceneDialogRank* rank = openRank();
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(runUntil([&] { return !rank->isAwaitingFirstReply(); }, 5));
    EXPECT_EQ(rank->getRankTable()->getCellCount(), 1);
    EXPECT_EQ(ownEntry(rank), nullptr);
    EXPECT_EQ(PlayerRankManager::getInstance()->getMyGrade(), nullptr);
}

TEST_F(RankRoadTest, ADragBegunOnASpriteCardScrollsTheGridAndPressesNothing)
{
    // Twelve sprites: three rows of cards, more than the grid shows at once.
    std::string sprites = "updatetime: 1700000000\n";
    // The ids 1001 to 1012 fill rows of five cards as 5, 5 and 2, which gives the three rows.
    for (int id = 1001; id <= 1012; ++id)
        sprites += "spirites { spiriteid: " + std::to_string(id) + " name: \"S" + std::to_string(id) +
                   "\" isopen: 1 view: 400 speed: 240 maxbulletcnt: 3 initbulletcnt: 3 }\n";
    peer.setReply("qv.rsp_spirit", sprites);
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    SceneDialogRank* rank = openRank();
    ASSERT_NE(rank, nullptr);
    ASSERT_TRUE(runUntil([&] { return !rank->isAwaitingFirstReply(); }, 5));
    tap(rank->getLeftTabs()->getTab(2));
    ASSERT_EQ(rank->getCurrentTab(), SceneDialogRank::TAB_MASTERY);
    runFor(0.1);
    engine::TableView* grid = rank->getSpriteTable();
    // Guards the rest of the test: if the content fitted the view, the scroll check below would
    // have nothing to measure.
    ASSERT_GT(grid->getContainer()->getContentSize().height, grid->getViewSize().height) << "a grid to scroll";
    engine::Node* button = findTag(grid, SceneDialogRank::TAG_SHOW_RANK);
    ASSERT_NE(button, nullptr);
    const engine::Rect at = testsupport::ScreenCheck::windowRect(button);
    const engine::Vec2 start(at.getMidX(), at.getMidY());
    engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
    // Each touch is followed by one frame of 1/60 second, so a gesture is spread over frames as a
    // real finger's would be.
    auto touch = [&](engine::EventTouch::EventCode code, const engine::Vec2& p) {
        dispatcher->handleTouch(code, 0, p);
        director()->step(1.0f / 60);
    };

    // Up by 120 points: the grid follows the finger.
    const float before = grid->getContentOffset().y;
    touch(engine::EventTouch::EventCode::Began, start);
    // Twelve moves of 10 points each, from 10 to 120, starting on the button itself.
    for (float dy = 10; dy <= 120; dy += 10) touch(engine::EventTouch::EventCode::Moved, start + engine::Vec2(0, dy));
    touch(engine::EventTouch::EventCode::Ended, start + engine::Vec2(0, 120));
    // Asks for more than half of the 120 points dragged, which leaves slack for a scroll that
    // trails the finger.
    EXPECT_GT(grid->getContentOffset().y, before + 60) << "the drag scrolled the grid";

    // Away and back over the button before letting go: still a drag.
    runFor(0.5);
    // The scroll moved the cards, so both the button and its window rectangle are taken afresh;
    // the earlier start point may now lie over something else.
    button = findTag(grid, SceneDialogRank::TAG_SHOW_RANK);
    ASSERT_NE(button, nullptr);
    const engine::Rect again = testsupport::ScreenCheck::windowRect(button);
    const engine::Vec2 centre(again.getMidX(), again.getMidY());
    touch(engine::EventTouch::EventCode::Began, centre);
    // The finger goes out to 60 points and returns in steps from 50 to 0, so it lifts exactly
    // where it went down. Comparing only the start and end points would take this for a tap; the
    // movement in between has to be remembered.
    for (float dx = 10; dx <= 60; dx += 10) touch(engine::EventTouch::EventCode::Moved, centre + engine::Vec2(dx, 0));
    for (float dx = 50; dx >= 0; dx -= 10) touch(engine::EventTouch::EventCode::Moved, centre + engine::Vec2(dx, 0));
    touch(engine::EventTouch::EventCode::Ended, centre);
    // Gives a wrongly sent request time to reach the peer, so that the zero below means something.
    runFor(0.3);
    EXPECT_FALSE(waiting());
    EXPECT_EQ(peer.requests("qv.req_spirite_rank").size(), 0u) << "no drag pressed the button";

    // A plain tap still asks.
    tap(button);
    // Also shows that the button was live all along, so the zero before it came from the drags and
    // not from a dead button.
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_spirite_rank").size() == 1; }, 5));
}

}  // namespace
