// The menu variants and menu items besides the list menu.
#include "Widget/MenuExt.h"

#include <gtest/gtest.h>

#include <functional>

#include "MenuTestSupport.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/ScrollView.h"

namespace {

using engine::Menu;
using engine::MenuItem;
using engine::Node;
using engine::Size;
using engine::Vec2;

// Each test gets a running scene and puts the menu under test on its layer. The counting items
// append themselves to `activations`, so that list shows which items fired and in what order.
class MenuExtTest : public menutest::MenuTestBase {
protected:
    void SetUp() override
    {
        MenuTestBase::SetUp();
        layer = runSceneWithMainLayer();
    }
    // Puts `menu` at the window's origin with an item centred at (100, 100) (x 50..150, y 75..125)
    // and one at (300, 100).
    template <class M> M* place(M* menu)
    {
        // With the menu at the origin, item positions equal window positions, so tap(100, 100)
        // hits `first`. Each call replaces `first` and `second`, and the concrete menu type is
        // returned so that tests can set its own fields.
        menu->setPosition(0, 0);
        first = countingItem(100, 100);
        second = countingItem(300, 100);
        menu->addChild(first);
        menu->addChild(second);
        layer->addChild(menu);
        return menu;
    }
    // Presses the middle of `first`. The item reaches 50 points sideways and 25 up and down, so
    // drags of up to 20 points end on it still, and only the threshold decides whether it
    // activates.
    void drag(float dx, float dy)
    {
        began(100, 100);
        moved(100 + dx, 100 + dy);
        ended(100 + dx, 100 + dy);
    }

    engine::Layer* layer = nullptr;
    MenuItem* first = nullptr;
    MenuItem* second = nullptr;
};

// `dragged` is true when a move of `distance` points turns the press into a drag, which then
// activates nothing.
struct DragCase {
    const char* menu;
    float distance;
    bool dragged;
};

// Any name that is not matched gives a MenuClip, the one kind that uses `screen`. All four menus
// come back autoreleased, so the caller must add them to a parent.
Menu* makeMenu(const std::string& kind, Node* screen)
{
    if (kind == "MenuSimple") return MenuSimple::create(true);
    if (kind == "MenuSimpleWithClip") return MenuSimpleWithClip::create();
    if (kind == "MenuInScrollViewExt") {
        // Built by hand, with init() and autorelease() giving it the same ownership as the results
        // of the create() calls.
        auto* menu = new MenuInScrollViewExt();
        menu->init();
        menu->autorelease();
        return menu;
    }
    MenuClip* clip = MenuClip::create();
    clip->clipNode = screen;
    return clip;
}

TEST_F(MenuExtTest, DragThresholdsOfTheMenus)
{
    Node* screen = Node::create();
    // As large as the window, so the clip menu never turns a touch away for lying outside its clip
    // node.
    screen->setContentSize(Size(960, 640));
    layer->addChild(screen);
    // The pairs sit on either side of each limit. MenuSimple starts a drag at exactly 20 and the
    // two clip menus at exactly 15, while MenuInScrollViewExt needs more than 15.
    const DragCase cases[] = {
        {"MenuSimple", 20, true},
        {"MenuSimple", 19.9f, false},
        {"MenuSimpleWithClip", 15, true},
        {"MenuSimpleWithClip", 14.9f, false},
        {"MenuClip", 15, true},
        {"MenuClip", 14.9f, false},
        {"MenuInScrollViewExt", 15, false},
        {"MenuInScrollViewExt", 15.1f, true},
    };
    for (const DragCase& c : cases) {
        for (bool alongX : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.menu << " " << c.distance << (alongX ? " in x" : " in y"));
            // The list grows across passes, so it is emptied before each drag.
            activations.clear();
            Menu* menu = place(makeMenu(c.menu, screen));
            // The vertical drag goes downwards, at most from 100 to 80, which is still above the
            // item's lower edge at 75.
            drag(alongX ? c.distance : 0, alongX ? 0 : -c.distance);
            EXPECT_EQ(activations.empty(), c.dragged);
            // A menu left behind would compete with the next one for touches at the same place.
            menu->removeFromParent();
        }
    }
}

TEST_F(MenuExtTest, ClipSwitchLimitsTouchesToTheViewAndGuardsTheLastItem)
{
    // Clipping is switched on before a view is set, and in that state the menu takes no touch at
    // all.
    MenuSimpleWithClip* menu = place(MenuSimpleWithClip::create());
    EXPECT_FALSE(menu->isSwallowTouches());
    menu->clipEnabled = true;
    tap(100, 100);
    EXPECT_TRUE(activations.empty()) << "the switch needs a view";

    engine::ScrollView* view = engine::ScrollView::create(Size(200, 200));
    view->setPosition(0, 0);
    layer->addChild(view, -1);  // behind the menu, which sees the touches first
    menu->clipNode = view;
    // The item is there, but the view ends at x 200, so the touch is refused.
    tap(300, 100);  // beyond the view
    tap(100, 100);
    EXPECT_EQ(activations, std::vector<MenuItem*>{first});
    EXPECT_EQ(menu->lastItem, first);
    EXPECT_TRUE(first->isSelected());
    tap(100, 100);
    EXPECT_EQ(activations.size(), 2u) << "reselection is allowed by default here";

    // `first` is still the last item, so with reselection off this tap is refused and the count
    // stays at 2.
    menu->allowReselect = false;
    tap(100, 100);
    EXPECT_EQ(activations.size(), 2u);

    menu->clipEnabled = false;
    // Without keeping, the tap on `second` first clears the old highlight, then leaves nothing
    // selected and no last item.
    menu->keepSelected = false;
    tap(300, 100);
    EXPECT_EQ(activations.back(), second);
    EXPECT_FALSE(first->isSelected()) << "the last item was unselected";
    EXPECT_FALSE(second->isSelected());
    EXPECT_EQ(menu->lastItem, nullptr);
}

TEST_F(MenuExtTest, ClipMenuNeedsItsClipNodeAndRemembersThePressedItem)
{
    MenuClip* menu = place(MenuClip::create());
    tap(100, 100);
    EXPECT_TRUE(activations.empty()) << "no clip node";

    Node* strip = Node::create();
    // The strip covers only the middle of the items, which span y 75 to 125. A tap at y 80 hits
    // the item but misses the strip.
    strip->setPosition(0, 90);
    strip->setContentSize(Size(960, 20));  // y 90..110
    layer->addChild(strip);
    menu->clipNode = strip;
    tap(100, 80);
    EXPECT_TRUE(activations.empty()) << "on the item, outside the clip node's content";
    tap(100, 100);
    EXPECT_EQ(activations, std::vector<MenuItem*>{first});
    // This menu drops the highlight after activation, yet getSelectedItem() still names the item
    // until unSelectItem() clears it.
    EXPECT_FALSE(first->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), first);
    menu->unSelectItem();
    EXPECT_EQ(menu->getSelectedItem(), nullptr);

    menu->keepSelected = false;
    tap(300, 100);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
}

// Collects the items reported as deselected, in order. It derives from Ref because the menus call
// it through a Ref member selector.
struct DeselectProbe : engine::Ref {
    void onDeselect(MenuItem* item) { seen.push_back(item); }
    std::vector<MenuItem*> seen;
};

TEST_F(MenuExtTest, SelectingMenusKeepTheChoiceAndReportItsClearing)
{
    // The pointer adds its own reference to the one from `new`; releasing the latter leaves the
    // pointer as sole owner.
    engine::RefPtr<DeselectProbe> probe(new DeselectProbe());
    probe->release();

    MenuSelectEffect* tabs = place(MenuSelectEffect::create());
    tabs->deselectTarget = probe.get();
    // The cast turns a member of the derived class into the selector type, so the target set
    // beside it must really be a DeselectProbe.
    tabs->deselectSelector = static_cast<MenuSelectEffect::DeselectSelector>(&DeselectProbe::onDeselect);
    tap(100, 100);
    EXPECT_TRUE(first->isSelected());
    tap(100, 100);
    EXPECT_EQ(activations.size(), 1u) << "the selected tab refuses";
    // Changing tabs activates `second`, reports `first` to the probe and moves the highlight.
    tap(300, 100);
    EXPECT_EQ(activations, (std::vector<MenuItem*>{first, second}));
    EXPECT_EQ(probe->seen, std::vector<MenuItem*>{first});
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(second->isSelected());
    tabs->refuseReselect = false;
    tap(300, 100);
    EXPECT_EQ(activations.size(), 3u);
    // Removing the children also clears the choice, so `second` is reported as well. The items are
    // only compared by address from here on.
    tabs->removeAllChildren();
    EXPECT_EQ(probe->seen, (std::vector<MenuItem*>{first, second}));
    EXPECT_EQ(tabs->getSelectedItem(), nullptr);
    tabs->removeFromParent();

    // The scroll-view menu: inside a view's container it takes only touches in the view.
    activations.clear();
    probe->seen.clear();
    engine::ScrollView* view = engine::ScrollView::create(Size(200, 200));
    layer->addChild(view);
    MenuInScrollView* list = MenuInScrollView::create();
    list->deselectTarget = probe.get();
    list->deselectSelector = static_cast<MenuInScrollView::DeselectSelector>(&DeselectProbe::onDeselect);
    MenuItem* inView = countingItem(100, 100);
    MenuItem* outOfView = countingItem(300, 100);
    list->addChild(inView);
    list->addChild(outOfView);
    view->getContainer()->addChild(list);
    // Maps the window's origin into the container, so that item positions equal window positions
    // wherever the view has put its container.
    list->setPosition(view->getContainer()->convertToNodeSpace(Vec2::ZERO));
    // Beyond the 200-point width of the view, so the item below the finger is not activated.
    tap(300, 100);
    EXPECT_TRUE(activations.empty());
    tap(100, 100);
    tap(100, 100);
    EXPECT_EQ(activations, (std::vector<MenuItem*>{inView, inView})) << "no refusal of the selected item";
    EXPECT_TRUE(inView->isSelected());
    EXPECT_TRUE(probe->seen.empty()) << "the same item is not cleared";
    EXPECT_EQ(list->viewRect, engine::Rect(0, 0, 200, 200));
}

TEST_F(MenuExtTest, SimpleItemShowsItsMarkOrTheDefaultFrameWhileSelected)
{
    // An item without a mark picture gets a default frame instead, as large as the item and
    // centred in it: 120 / 2 = 60 and 40 / 2 = 20.
    MenuItemSimple* plain = MenuItemSimple::create();
    plain->setContentSize(Size(120, 40));
    plain->selected();
    Node* frame = plain->getChildByTag(MenuItemSimple::TAG_SELECT_FRAME);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), Size(120, 40));
    EXPECT_EQ(frame->getPosition(), Vec2(60, 20));
    plain->selected();
    EXPECT_EQ(plain->getChildrenCount(), 1u) << "one frame however often selected";
    EXPECT_TRUE(plain->isSelected());
    plain->unselected();
    EXPECT_EQ(plain->getChildByTag(MenuItemSimple::TAG_SELECT_FRAME), nullptr);

    // The picture cannot be found, but the item is still created with the given size and a mark
    // child at its centre. The mark stays a child and changes only its visibility, while the
    // default frame is added and removed.
    MenuItemSimple* marked = MenuItemSimple::create(MenuItem::Callback(), "missing-mark.png", Size(90, 30));
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->getContentSize(), Size(90, 30));
    ASSERT_EQ(marked->getChildrenCount(), 1u);
    Node* mark = marked->getChildren().front();
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(mark->getPosition(), Vec2(45, 15));
    marked->selected();
    EXPECT_TRUE(mark->isVisible());
    marked->unselected();
    EXPECT_FALSE(mark->isVisible());
}

TEST_F(MenuExtTest, SelectEffectIsAddedOnceThenShownAndHidden)
{
    Node* normal = Node::create();
    normal->setContentSize(Size(50, 50));
    MenuItemImageWithSelectEff* item =
        MenuItemImageWithSelectEff::create(normal, nullptr, nullptr, MenuItem::Callback());
    ASSERT_NE(item, nullptr);
    // The test holds its own reference, because the effect has no parent until the first
    // selection.
    engine::RefPtr<Node> effect(Node::create());
    item->setSelectEff(effect.get(), 7, Vec2(-3, -4));
    EXPECT_EQ(effect->getParent(), nullptr) << "added at the first selection";

    item->selected();
    EXPECT_EQ(item->getChildByTag(MenuItemImageWithSelectEff::TAG_SELECT_EFFECT), effect.get());
    EXPECT_EQ(effect->getAnchorPoint(), Vec2::ZERO);
    EXPECT_EQ(effect->getPosition(), Vec2(-3, -4));
    EXPECT_EQ(effect->getLocalZOrder(), 7);
    // Hides the effect without removing it. Selecting again shows the same node, so the item ends
    // with two children: the normal picture and the effect.
    item->unselected();
    EXPECT_FALSE(effect->isVisible());
    item->selected();
    EXPECT_TRUE(effect->isVisible());
    EXPECT_EQ(item->getChildrenCount(), 2u);
}

TEST_F(MenuExtTest, HeadItemTakesTheShownPicturesSizeAndHangsItFromItsEdge)
{
    // Both styles run the same steps; they differ only in the edge from which the picture hangs.
    for (int style : {HeadItem_Style_Right, HeadItem_Style_Left}) {
        SCOPED_TRACE(style);
        Node* normal = Node::create();
        normal->setContentSize(Size(80, 80));
        Node* selected = Node::create();
        selected->setContentSize(Size(100, 90));
        MenuItemForHeadItem* item =
            MenuItemForHeadItem::createWithSprite(style, normal, selected, MenuItem::Callback());
        ASSERT_NE(item, nullptr);
        const bool right = style == HeadItem_Style_Right;
        // For the right style the picture's right middle is pinned at the item's right edge, x =
        // 80. For the left style its left middle is pinned at x = 0. The height is half of 80 in
        // both cases.
        EXPECT_EQ(normal->getAnchorPoint(), right ? Vec2(1, 0.5f) : Vec2(0, 0.5f));
        EXPECT_EQ(normal->getPosition(), right ? Vec2(80, 40) : Vec2(0, 40));

        item->selected();
        // The item grows to the 100 x 90 picture, so the pinned point moves too: x 100 for the
        // right style, and y 90 / 2 = 45 for both.
        EXPECT_EQ(item->getContentSize(), Size(100, 90));
        EXPECT_EQ(selected->getPosition(), right ? Vec2(100, 45) : Vec2(0, 45));
        item->unselected();
        EXPECT_EQ(item->getContentSize(), Size(80, 80));
        EXPECT_EQ(normal->getPosition(), right ? Vec2(80, 40) : Vec2(0, 40));
    }
    // Without a normal picture there is no size to take, and creation returns null.
    EXPECT_EQ(MenuItemForHeadItem::createWithSprite(0, nullptr, nullptr, MenuItem::Callback()), nullptr);
}

}  // namespace
