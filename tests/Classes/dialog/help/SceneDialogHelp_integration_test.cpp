// The help road over the loopback peer, with the sample resources: the lobby's help button, a swipe
// to the next page, a prop tab whose rows play their effects (the props from the client's own table,
// their effects from the peer's skill-effect table), the top-up list from the diamond "+", and back.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "dialog/LobbyFrame.h"
#include "dialog/LobbyIds.h"
#include "dialog/TabStrip.h"
#include "dialog/help/SceneDialogHelp.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"
#include "particle/ParticleEffect.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/ScreenCheck.h"
#include "tests/peer/Peer.h"

namespace {

// Plays one visit to the help from the lobby and back, with real input events and replies from the
// loopback peer. The fixture logs in through its base class, loads the sample resources and
// attaches an offscreen GL context. Its helpers turn nodes into window points and send touches and
// keys through the director's event dispatcher. The single test is one chain, where every stage
// starts from the screen the previous one left.
class HelpRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only, so the failure has to
        // be looked for here before going on.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(useSampleResources());
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
    }
    // Touches are given in window coordinates, so the node's rectangle is taken there as well.
    static engine::Vec2 centreOf(engine::Node* node)
    {
        const engine::Rect at = testsupport::ScreenCheck::windowRect(node);
        return engine::Vec2(at.getMidX(), at.getMidY());
    }
    static void touch(engine::EventTouch::EventCode code, const engine::Vec2& at)
    {
        director()->getEventDispatcher()->handleTouch(code, 0, at);
    }
    static void tap(engine::Node* node) { tapCentre(node); }
    // A full press, down and then up.
    static void backKey()
    {
        director()->getEventDispatcher()->handleKey(engine::KeyCode::Back, true);
        director()->getEventDispatcher()->handleKey(engine::KeyCode::Back, false);
    }
    engine::Node* topDialog() const
    {
        // The child at the back of the list is the topmost dialog. An empty layer gives null, as
        // back() on an empty list is undefined.
        const auto& open = lobby->getDialogLayer()->getChildren();
        return open.empty() ? nullptr : open.back();
    }
    static bool playsAnEffect(engine::TableViewCell* cell)
    {
        // A row that isn't in view has no cell, and that counts as playing nothing.
        if (!cell || cell->getChildrenCount() == 0) return false;
        for (engine::Node* child : cell->getChildren().at(0)->getChildren())
            if (dynamic_cast<ParticleEffect*>(child)) return true;
        return false;
    }

    testsupport::ScreenCheck screen;
};

TEST_F(HelpRoadTest, PagesPropsTopUpAndBack)
{
    // The help button exists only once the lobby has been entered.
    ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    engine::Node* button = lobby->getLobbyMenu()->getChildByTag(BTN_HELP);
    ASSERT_NE(button, nullptr);
    tap(button);
    runFor(0.1);
    auto* help = dynamic_cast<SceneDialogHelp*>(topDialog());
    ASSERT_NE(help, nullptr) << "the help button opens the help";
    EXPECT_EQ(help->getPage(), 0);

    // A swipe to the left over the page picture.
    const engine::Vec2 middle = centreOf(help->getContent());
    touch(engine::EventTouch::EventCode::Began, middle);
    // Ten moves of 25 points make 250 in all. Each is long enough to count as a swipe, yet the
    // page may go from 0 to 1 only.
    for (int i = 1; i <= 10; ++i) touch(engine::EventTouch::EventCode::Moved, middle - engine::Vec2(25.0f * i, 0));
    touch(engine::EventTouch::EventCode::Ended, middle - engine::Vec2(250, 0));
    EXPECT_EQ(help->getPage(), 1);

    tap(help->getLeftTabs()->getTab(1));
    // Gives the tab change time to build the table and its rows before they are read.
    runFor(0.2);
    auto* table = dynamic_cast<engine::TableView*>(help->getContent()->getChildByTag(SceneDialogHelp::TAG_PROP_TABLE));
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->getCellCount(), 2) << "the sample table has two props of the first type";
    EXPECT_TRUE(playsAnEffect(table->cellAtIndex(0))) << "the speed prop plays its effect";
    EXPECT_TRUE(playsAnEffect(table->cellAtIndex(1)));

    tap(help->getFrame()->getMenu()->getChildByTag(SceneDialogHelp::TAG_MONEY_PLUS));
    runFor(0.3);
    ASSERT_NE(topDialog(), nullptr);
    EXPECT_EQ(topDialog()->getTag(), TAG_DIALOG_CHARGE) << "the diamond + opens the top-up list over the help";
    backKey();
    runFor(0.1);
    // Comparing with the pointer from the start shows that the same help is still there, not a
    // newly opened one.
    EXPECT_EQ(topDialog(), help) << "the back key closes only the top-up list";

    tap(help->getFrame()->getBackButton());
    runFor(0.1);
    EXPECT_EQ(lobby->getDialogLayer()->getChildByTag(TAG_DIALOG_HELP), nullptr);
    // The help was a dialog on the lobby's layer, so closing it must not have changed the scene.
    EXPECT_EQ(SceneUtil::runningRootLayer(), lobby) << "the lobby stays";
}

}  // namespace
