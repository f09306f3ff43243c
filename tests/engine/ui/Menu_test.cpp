/*
 * Checks how a menu turns touches into item callbacks, and how toggle, sprite and label items
 * react to a change of state. The fixture puts one 100 x 50 item into a menu in a running scene;
 * its callback counts the calls and keeps the sender. Apart from one direct call, touches enter
 * through the event dispatcher, so a test covers the path from there to the callback. A gesture
 * starts with Began and finishes with Ended or Cancelled, after which the menu must be back in
 * Waiting.
 */
#include "engine/ui/Menu.h"

#include <gtest/gtest.h>

#include "engine/EngineTestFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "support/LogCapture.h"

namespace {

using engine::EventTouch;
using engine::Menu;
using engine::MenuItem;
using engine::Node;
using engine::Ref;
using engine::Size;
using engine::Vec2;

class MenuTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
        menu = Menu::create();
        // With the menu at the origin, item positions can be read as the points that the touches
        // use.
        menu->setPosition(0, 0);
        item = MenuItem::create([this](Ref* sender) {
            ++calls;
            lastSender = sender;
        });
        item->setContentSize(Size(100, 50));
        item->setPosition(200, 200);  // anchor in the middle: x 150..250, y 175..225
        menu->addChild(item);
        scene->addChild(menu);
        director()->step(0);
    }

    void touch(EventTouch::EventCode code, float x, float y, int id = 1)
    {
        director()->getEventDispatcher()->handleTouch(code, id, Vec2(x, y));
    }
    void tap(float x, float y)
    {
        touch(EventTouch::EventCode::Began, x, y);
        touch(EventTouch::EventCode::Ended, x, y);
    }

    engine::Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItem* item = nullptr;
    int calls = 0;
    Ref* lastSender = nullptr;
};

TEST_F(MenuTest, PressAndReleaseOnTheItemActivatesItWithItselfAsSender)
{
    int payload = 7;
    item->setUserData(&payload);
    touch(EventTouch::EventCode::Began, 210, 190);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::TrackingTouch);
    touch(EventTouch::EventCode::Moved, 240, 220);  // still on it
    EXPECT_TRUE(item->isSelected());
    touch(EventTouch::EventCode::Ended, 240, 220);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastSender, item);
    EXPECT_EQ(static_cast<MenuItem*>(lastSender)->getUserData(), &payload);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

// Leaving the item only clears its selection; the menu goes on tracking the finger, which is why a
// return to (201, 201) selects it again. The count is still 0 after the first gesture, so the
// final 1 comes from the second alone.
TEST_F(MenuTest, DragOutAndReleaseOutsideCallsNothing)
{
    touch(EventTouch::EventCode::Began, 200, 200);
    touch(EventTouch::EventCode::Moved, 400, 400);
    EXPECT_FALSE(item->isSelected());
    touch(EventTouch::EventCode::Ended, 400, 400);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);

    // Out and back in again activates.
    touch(EventTouch::EventCode::Began, 200, 200);
    touch(EventTouch::EventCode::Moved, 400, 400);
    touch(EventTouch::EventCode::Moved, 201, 201);
    EXPECT_TRUE(item->isSelected());
    touch(EventTouch::EventCode::Ended, 201, 201);
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, CancelledTouchCallsNothing)
{
    touch(EventTouch::EventCode::Began, 200, 200);
    touch(EventTouch::EventCode::Cancelled, 200, 200);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

// Every case undoes its change before the next one starts, so a refusal can be put down to that
// case alone. The last tap proves that the item works again after all of them.
TEST_F(MenuTest, RefusesWhenHiddenDisabledOrUnderAHiddenAncestor)
{
    Node* holder = Node::create();
    struct Case {
        const char* what;
        std::function<void()> apply;
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"hidden item", [&] { item->setVisible(false); }, [&] { item->setVisible(true); }},
        {"disabled item", [&] { item->setEnabled(false); }, [&] { item->setEnabled(true); }},
        {"hidden menu", [&] { menu->setVisible(false); }, [&] { menu->setVisible(true); }},
        {"disabled menu", [&] { menu->setEnabled(false); }, [&] { menu->setEnabled(true); }},
        {"hidden ancestor",
         [&] {
             // The extra reference keeps the menu alive between leaving the scene and joining the
             // holder, because removal drops the parent's reference. The undo only shows the
             // holder again, so the menu stays under it from then on.
             menu->retain();
             menu->removeFromParentAndCleanup(false);
             holder->addChild(menu);
             menu->release();
             scene->addChild(holder);
             holder->setVisible(false);
         },
         [&] { holder->setVisible(true); }},
        {"touch beside the item", [] {}, [] {}},
    };
    for (const Case& c : cases) {
        c.apply();
        // 260 is 10 points past the item's right edge at 250, while 200 is its centre.
        float x = std::string(c.what) == "touch beside the item" ? 260 : 200;
        tap(x, 200);
        EXPECT_EQ(calls, 0) << c.what;
        EXPECT_EQ(menu->getState(), Menu::State::Waiting) << c.what;
        c.undo();
    }
    tap(200, 200);
    EXPECT_EQ(calls, 1);
}

// The front item covers x 170..270 and the other one 150..250, so 230 lies in both. Both callbacks
// raise the same counter, but only the front one removes the menu, so the missing parent shows
// which of them ran.
TEST_F(MenuTest, FrontMostItemWinsAndACallbackMayRemoveTheMenu)
{
    MenuItem* front = MenuItem::create([this](Ref*) {
        ++calls;
        menu->removeFromParent();
    });
    front->setContentSize(Size(100, 50));
    front->setPosition(220, 200);
    menu->addChild(front, 1);
    tap(230, 200);  // both items hold the point; the front one takes it
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(menu->getParent(), nullptr);
    director()->step(0);  // the removed menu goes with the frame's pool; nothing dangles
    tap(230, 200);
    EXPECT_EQ(calls, 1);
}

TEST_F(MenuTest, EndWithoutTrackingLogsTheInvalidState)
{
    testsupport::LogCapture log;
    // Null is passed for both the touch and the event, so the state check has to come before
    // either is used.
    menu->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(log.count("[Menu onTouchEnded] -- invalid state"), 1);
    EXPECT_EQ(menu->getState(), Menu::State::Waiting);
}

// The toggle starts at 0 and each tap moves it on, wrapping after two items, so the callback sees
// 1, 0, 1. Had the index changed after the callback, it would have seen 0, 1, 0. The toggle's size
// follows the shown item, from 60 wide to 80.
TEST_F(MenuTest, ToggleFlipsItsIndexBeforeTheCallback)
{
    std::vector<size_t> seen;
    auto* on = MenuItem::create();
    on->setContentSize(Size(60, 30));
    auto* off = MenuItem::create();
    off->setContentSize(Size(80, 30));
    auto* toggle = engine::MenuItemToggle::create({on, off}, [&](Ref* sender) {
        seen.push_back(static_cast<engine::MenuItemToggle*>(sender)->getSelectedIndex());
    });
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize().width, 60);
    toggle->setPosition(500, 300);
    menu->addChild(toggle);
    tap(500, 300);
    tap(500, 300);
    tap(500, 300);
    EXPECT_EQ(seen, (std::vector<size_t>{1, 0, 1}));
    EXPECT_EQ(toggle->getSelectedItem(), off);
    EXPECT_EQ(toggle->getContentSize().width, 80);
    toggle->setSelectedIndex(5);  // out of range: ignored
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
}

TEST_F(MenuTest, SpriteItemShowsTheImageOfItsState)
{
    Node* normal = Node::create();
    normal->setContentSize(Size(40, 20));
    Node* selected = Node::create();
    Node* disabled = Node::create();
    auto* sprite = engine::MenuItemSprite::create(normal, selected, disabled);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), Size(40, 20));
    struct Case {
        bool enabled, selected;
        Node* shown;
    };
    const Case cases[] = {{true, false, normal}, {true, true, selected}, {false, false, disabled}};
    for (const Case& c : cases) {
        sprite->setEnabled(c.enabled);
        if (c.selected)
            sprite->selected();
        else
            sprite->unselected();
        // Exactly one of the three nodes may be visible, so a picture left showing from an earlier
        // state fails too.
        for (Node* n : {normal, selected, disabled}) EXPECT_EQ(n->isVisible(), n == c.shown);
    }
    EXPECT_FALSE(engine::MenuItemSprite::create(nullptr, selected));
}

TEST_F(MenuTest, LabelItemIsGreyWhileDisabled)
{
    Node* label = Node::create();
    label->setContentSize(Size(70, 24));
    label->setColor(engine::Color3B(10, 20, 30));
    auto* text = engine::MenuItemLabel::create(label);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->getContentSize(), Size(70, 24));
    text->setEnabled(false);
    EXPECT_EQ(label->getColor(), text->getDisabledColor());
    text->setEnabled(true);
    // The label's own colour has to be remembered while the disabled one is shown, or enabling the
    // item couldn't bring back (10, 20, 30).
    EXPECT_EQ(label->getColor(), engine::Color3B(10, 20, 30));
}

}  // namespace
