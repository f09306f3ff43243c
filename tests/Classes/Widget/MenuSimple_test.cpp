/*
 * Exercises MenuSimple through simulated touches: keeping and refusing a choice, dragging, long
 * presses, clipping to an owner view, restacking, and removal of items. The set-up places one menu
 * with two counting items, and activated items are appended to `activations`. A press that is
 * released activates its item unless it became a drag or a long press, and the menu then records
 * the item in keptItem. Long presses depend on elapsed time, so those tests step the director
 * between the start and end of a touch. The delegate's calls are logged separately in pressCalls.
 */
#include "Widget/MenuSimple.h"

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TableView.h"
#include "support/LogCapture.h"

namespace {

using engine::MenuItem;
using engine::Size;
using engine::Vec2;

// The menu sits at the window's origin, so item positions can be used directly as touch positions.
class MenuSimpleTest : public menutest::MenuTestBase {
protected:
    void SetUp() override
    {
        MenuTestBase::SetUp();
        layer = runSceneWithMainLayer();
        menu = MenuSimple::create(true);
        ASSERT_NE(menu, nullptr);
        menu->setPosition(0, 0);
        // The size matters: the menu refuses touches outside its own box, and both items must lie
        // within it.
        menu->setContentSize(Size(400, 300));
        first = countingItem(100, 100);  // x 50..150, y 75..125
        second = countingItem(300, 100);
        menu->addChild(first);
        menu->addChild(second);
        layer->addChild(menu);
    }

    // Must run before the touch begins. The menu owns the delegate and deletes it, while the
    // delegate writes through pointers to this fixture's members, which therefore have to outlive
    // the menu.
    void longPressOn()
    {
        menu->longPressEnabled = true;
        menu->longPressDelegate = new menutest::ProbeDelegate(&pressCalls, &delegateDeleted);
    }

    engine::Layer* layer = nullptr;
    MenuSimple* menu = nullptr;
    MenuItem* first = nullptr;
    MenuItem* second = nullptr;
    // One entry for each delegate call: an item while a long press is held, null when a press is
    // ended.
    std::vector<void*> pressCalls;
    bool delegateDeleted = false;
};

TEST_F(MenuSimpleTest, ActivatedItemStaysSelectedAndIsRefusedUntilReselectionIsAllowed)
{
    tap(100, 100);
    ASSERT_EQ(activations, std::vector<MenuItem*>{first});
    EXPECT_EQ(menu->keptItem, first);
    EXPECT_TRUE(first->isSelected());

    // The refusal comes when the touch begins, so the menu never leaves the waiting state.
    tap(100, 100);
    EXPECT_EQ(activations.size(), 1u) << "the kept item refuses the touch";
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);

    tap(300, 100);
    EXPECT_EQ(activations, (std::vector<MenuItem*>{first, second}));
    EXPECT_FALSE(first->isSelected()) << "the old choice is unselected";
    EXPECT_TRUE(second->isSelected());
    EXPECT_EQ(menu->keptItem, second);

    menu->allowReselect = true;
    tap(300, 100);
    EXPECT_EQ(activations, (std::vector<MenuItem*>{first, second, second}));
    EXPECT_TRUE(second->isSelected());
}

TEST_F(MenuSimpleTest, WithoutKeepingSelectedNothingStaysHighlighted)
{
    // With no kept item there is nothing to compare a new touch with, so the same item fires twice
    // in a row.
    menu->keepSelected = false;
    tap(100, 100);
    tap(100, 100);
    EXPECT_EQ(activations, (std::vector<MenuItem*>{first, first})) << "nothing is kept, so nothing refuses";
    EXPECT_EQ(menu->keptItem, nullptr);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(first->isSelected());
}

TEST_F(MenuSimpleTest, DragUnselectsThePressedItemButNotTheKeptOne)
{
    began(100, 100);
    // y 80 is still on the item, which starts at 75, so the distance alone makes this a drag.
    moved(100, 80);  // 20 points: a drag
    EXPECT_TRUE(menu->touchMoved);
    EXPECT_FALSE(first->isSelected());
    moved(100, 100);  // back on the item: still a drag, and the item is not taken up again
    ended(100, 100);
    EXPECT_TRUE(activations.empty());
    EXPECT_EQ(menu->keptItem, nullptr);

    tap(300, 100);
    // Needed for the test: without it the kept item would refuse the press, and no drag would
    // begin.
    menu->allowReselect = true;
    began(300, 100);
    moved(330, 100);
    // x 330 is within the item's 250 to 350, so a release here would activate it if this were not
    // a drag.
    ended(330, 100);
    EXPECT_EQ(activations.size(), 1u);
    EXPECT_TRUE(second->isSelected()) << "dragging the kept item leaves it highlighted";
    EXPECT_EQ(menu->keptItem, second);
}

TEST_F(MenuSimpleTest, TouchesOutsideTheMenuOrOffEveryItemAreRefused)
{
    menu->setContentSize(Size(200, 300));  // the second item now lies beyond the menu's box
    tap(300, 100);
    tap(200, 250);  // inside the menu, on no item
    EXPECT_TRUE(activations.empty());
}

TEST_F(MenuSimpleTest, LongPressReportsTheItemEveryFrameAndSuppressesActivation)
{
    longPressOn();
    began(100, 100);
    EXPECT_EQ(pressCalls, std::vector<void*>{nullptr}) << "the press starts by ending any earlier one";
    director()->step(0.2f);
    EXPECT_EQ(pressCalls.size(), 1u);
    EXPECT_FALSE(menu->longPressReached);
    // The first step, at 0.2 s, reports nothing. The steps ending at 0.4 s and 0.6 s report the
    // item once each, and the release adds a null, which gives null, first, first, null.
    director()->step(0.2f);  // 0.4 s
    director()->step(0.2f);
    EXPECT_TRUE(menu->longPressReached);
    ended(100, 100);
    EXPECT_EQ(pressCalls, (std::vector<void*>{nullptr, first, first, nullptr}));
    EXPECT_TRUE(activations.empty()) << "a long press does not activate";
    // The item becomes the kept one even though its callback did not run.
    EXPECT_EQ(menu->keptItem, first) << "but the item becomes the choice";
    EXPECT_FLOAT_EQ(menu->pressTime, 0.0f);

    director()->step(0.2f);
    EXPECT_EQ(pressCalls.size(), 4u) << "the count stopped with the touch";
}

TEST_F(MenuSimpleTest, ShortPressActivatesAndTheDelegateSeesOnlyTheEnds)
{
    longPressOn();
    began(300, 100);
    director()->step(0.2f);
    // 0.35 s in total, just under the limit, so the press counts as a tap. The delegate sees the
    // null at the start and the one at the end.
    director()->step(0.15f);
    ended(300, 100);
    EXPECT_EQ(pressCalls, (std::vector<void*>{nullptr, nullptr}));
    EXPECT_EQ(activations, std::vector<MenuItem*>{second});
}

TEST_F(MenuSimpleTest, CancelledPressStopsCounting)
{
    longPressOn();
    began(100, 100);
    // Cancelling ends the press with the same null call as a release, but activates nothing and
    // keeps no highlight. The later 0.5 s step shows that the timer has stopped.
    touch(engine::EventTouch::EventCode::Cancelled, 100, 100);
    EXPECT_EQ(pressCalls, (std::vector<void*>{nullptr, nullptr}));
    director()->step(0.5f);
    EXPECT_EQ(pressCalls.size(), 2u);
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(activations.empty());
}

TEST_F(MenuSimpleTest, DestroyedMidPressDeletesTheDelegateWithoutCallingIt)
{
    longPressOn();
    began(100, 100);
    director()->step(0.2f);
    menu->removeFromParent();
    director()->step(0.0f);  // the release at the end of the frame destroys it
    EXPECT_TRUE(delegateDeleted);
    // The opening null is the only call. Destruction deletes the delegate but does not report an
    // end to the press.
    EXPECT_EQ(pressCalls, std::vector<void*>{nullptr});
}

TEST_F(MenuSimpleTest, OwnerViewLimitsTouchesToItsVisibleRectangle)
{
    // A view of 400 x 120 at (0, 50) shows the window's strip y 50..170.
    menu->setVisible(false);
    // The fixture's own menu is hidden, since its first item lies exactly where the list item is
    // tapped. The same checks run for both kinds of view, because a table view is also handled as
    // a ScrollView.
    for (bool table : {false, true}) {
        SCOPED_TRACE(table ? "table view" : "scroll view");
        activations.clear();
        engine::ScrollView* view =
            table ? engine::TableView::create(nullptr, Size(400, 120)) : engine::ScrollView::create(Size(400, 120));
        ASSERT_NE(view, nullptr);
        view->setPosition(0, 50);
        layer->addChild(view);
        MenuSimple* listMenu = MenuSimple::create(false);
        listMenu->setContentSize(Size(400, 300));
        MenuItem* inside = countingItem(100, 100);
        MenuItem* outside = countingItem(300, 200);  // y 175..225: beyond the view's top
        listMenu->addChild(inside);
        listMenu->addChild(outside);
        view->getContainer()->addChild(listMenu);
        // This link makes the menu compare touches with the view's rectangle. The item at y 175 to
        // 225 starts above the strip's top at 170.
        listMenu->ownerTableView = view;
        director()->step(0.0f);
        // The menu's origin at the window's origin, wherever the view put its container.
        listMenu->setPosition(view->getContainer()->convertToNodeSpace(Vec2::ZERO));

        tap(300, 200);
        EXPECT_TRUE(activations.empty()) << "on an item but outside the view";
        tap(100, 100);
        EXPECT_EQ(activations, std::vector<MenuItem*>{inside});
        // The old view and its menu leave before the next pass puts new ones in the same place.
        view->removeFromParent();
        director()->step(0.0f);
    }
}

TEST_F(MenuSimpleTest, RelayoutStacksImageItemsFromTheTopWithTwoPointsOverlap)
{
    MenuSimple* stack = MenuSimple::create(true);
    // The fraction is dropped: stacking starts at 300, not at 300.7.
    stack->setContentSize(Size(200, 300.7f));
    engine::MenuItemImage* tall = engine::MenuItemImage::create("missing-a.png", "");
    engine::MenuItemImage* low = engine::MenuItemImage::create("missing-b.png", "");
    // Added between the two image items to show that it is skipped and takes up no room in the
    // stack.
    MenuItem* plain = countingItem(50, 17);
    tall->setContentSize(Size(100, 60));
    low->setContentSize(Size(100, 40));
    tall->setPosition(33, 0);
    stack->addChild(tall);
    stack->addChild(plain);
    stack->addChild(low);

    stack->relayoutChildPos();
    EXPECT_FLOAT_EQ(tall->getPositionY(), 0) << "off unless enabled";

    stack->relayoutEnabled = true;
    stack->relayoutChildPos();
    // Each image item counts as two points shorter than it is, 58 for 60 and 38 for 40. The next
    // top is 300 - 58 = 242.
    EXPECT_FLOAT_EQ(tall->getPositionY(), 271);  // top 300: 300 - 58 / 2
    EXPECT_FLOAT_EQ(low->getPositionY(), 223);   // top 242: 242 - 38 / 2
    EXPECT_FLOAT_EQ(tall->getPositionX(), 33) << "x stays";
    EXPECT_FLOAT_EQ(plain->getPositionY(), 17) << "only image items are stacked";
}

TEST_F(MenuSimpleTest, RemovingChildrenForgetsTheKeptItem)
{
    tap(100, 100);
    ASSERT_EQ(menu->keptItem, first);
    // The menu must drop its pointer along with the child, or the next touch would compare against
    // a removed item.
    menu->removeChild(first);
    EXPECT_EQ(menu->keptItem, nullptr);

    tap(300, 100);
    ASSERT_EQ(menu->keptItem, second);
    menu->removeAllChildren();
    EXPECT_EQ(menu->keptItem, nullptr);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

TEST_F(MenuSimpleTest, ItemThatRebuildsTheMenuFromItsCallbackIsNotKept)
{
    // The item removes itself while its own callback is running. When the callback returns it is
    // no longer a child, so the menu must not keep it.
    MenuItem* rebuild = MenuItem::create([this](engine::Ref*) {
        menu->removeAllChildren();
        menu->addChild(countingItem(100, 200));
    });
    rebuild->setContentSize(Size(50, 50));
    rebuild->setPosition(300, 250);
    menu->addChild(rebuild);
    tap(300, 250);
    EXPECT_EQ(menu->keptItem, nullptr);
    // The rebuilt menu still works. The count is 1 because the rebuilding item is not a counting
    // item and left no entry.
    tap(100, 200);
    EXPECT_EQ(activations.size(), 1u);
}

TEST_F(MenuSimpleTest, EndWithoutATrackedTouchLogsAndReturnsToWaiting)
{
    testsupport::LogCapture log;
    engine::RefPtr<engine::Touch> stray(new engine::Touch(9, Vec2(100, 100)));
    stray->release();  // the pointer holds the one reference
    // Called directly, without a touch that began first, so the menu is not tracking anything. It
    // logs the state and stays usable.
    menu->onTouchEnded(stray.get(), nullptr);
    EXPECT_EQ(log.count("[Menu onTouchEnded] -- invalid state"), 1);
    EXPECT_EQ(menu->getState(), engine::Menu::State::Waiting);
}

}  // namespace
