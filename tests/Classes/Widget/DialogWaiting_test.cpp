/*
 * Checks the single waiting overlay: where it is attached, which input it stops, and how its text
 * and shadow change. show() puts the overlay on the running scene's main layer and turns touch
 * blocking on; hide() detaches it and turns blocking off. The overlay object stays the same from
 * scene to scene, so the tests fetch it with a null tip to inspect it. Input goes through the real
 * dispatcher to a counting node below the overlay, and what the node counts is what the overlay
 * let through.
 */
#include "Widget/DialogWaiting.h"

#include <gtest/gtest.h>

#include "Classes/Widget/WidgetTestFixture.h"
#include "engine/input/EventListener.h"
#include "engine/render/Label.h"

using Code = engine::EventTouch::EventCode;

namespace {

// A node under the overlay that counts the touches and keys that reach it.
struct Beneath {
    int touches = 0;
    int keys = 0;

    // Both listeners capture this object, so it must stay alive and in place for as long as input
    // can reach the node.
    void attach(engine::Node* parent)
    {
        engine::Node* node = engine::Node::create();
        // Order 0 keeps the node below the overlay, which sits at 10000.
        parent->addChild(node, 0);
        auto* touch = engine::EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++touches;
            return true;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, node);
        auto* key = engine::EventListenerKeyboard::create();
        // Only the release counts, so one backKey() adds at most 1.
        key->onKeyReleased = [this](engine::KeyCode, engine::Event*) { ++keys; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(key, node);
    }
};

class DialogWaitingTest : public WidgetTest {
protected:
    // Began and Ended share an id to form one touch; callers pass a new id for each tap.
    void tap(int id)
    {
        dispatcher()->handleTouch(Code::Began, id, engine::Vec2(100, 100));
        dispatcher()->handleTouch(Code::Ended, id, engine::Vec2(100, 100));
    }
    void backKey()
    {
        dispatcher()->handleKey(engine::KeyCode::Back, true);
        dispatcher()->handleKey(engine::KeyCode::Back, false);
    }
};

}  // namespace

TEST_F(DialogWaitingTest, ShowsOnceOnTheMainLayerAndMovesToANewScene)
{
    DialogWaiting::show();  // no running scene: nothing, no crash
    engine::Layer* first = runSceneWithMainLayer();
    DialogWaiting::show();
    DialogWaiting* waiting = DialogWaiting::getInstance(nullptr, false);
    EXPECT_EQ(waiting->getParent(), first);
    EXPECT_EQ(waiting->getLocalZOrder(), 10000);
    EXPECT_EQ(waiting->getTag(), DialogWaiting::TAG_DIALOG_WAITING);
    EXPECT_TRUE(waiting->blockTouches);
    // A second show() on the same layer must not add a second child.
    DialogWaiting::show();
    EXPECT_EQ(first->getChildrenCount(), 1u);

    // The old scene is replaced here, so `first` is not used again. The overlay survives, and
    // show() moves it to the new layer.
    engine::Layer* second = runSceneWithMainLayer();
    DialogWaiting::show();
    EXPECT_EQ(waiting->getParent(), second);
    EXPECT_EQ(DialogWaiting::getInstance(nullptr, false), waiting) << "one overlay for the whole run";

    DialogWaiting::hide();
    EXPECT_EQ(waiting->getParent(), nullptr);
    EXPECT_FALSE(waiting->blockTouches);
    DialogWaiting::hide();  // hiding a hidden overlay does nothing
}

TEST_F(DialogWaitingTest, BlocksTouchesOnlyWithTheFlagAndAlwaysSwallowsKeys)
{
    engine::Layer* layer = runSceneWithMainLayer();
    Beneath beneath;
    beneath.attach(layer);
    // show() leaves blockTouches on, so both counters stay at 0 for the first tap and key.
    DialogWaiting::show();
    tap(1);
    backKey();
    EXPECT_EQ(beneath.touches, 0);
    EXPECT_EQ(beneath.keys, 0);

    // With the flag off the touch gets through, 0 to 1, while the key is still swallowed. The two
    // are blocked independently.
    DialogWaiting::getInstance(nullptr, false)->blockTouches = false;
    tap(2);
    backKey();
    EXPECT_EQ(beneath.touches, 1);
    EXPECT_EQ(beneath.keys, 0);

    DialogWaiting::hide();
    // Once the overlay is hidden, both kinds of input arrive: touches go to 2 and keys to 1.
    tap(3);
    backKey();
    EXPECT_EQ(beneath.touches, 2);
    EXPECT_EQ(beneath.keys, 1);
}

TEST_F(DialogWaitingTest, TipTextAndShadow)
{
    runSceneWithMainLayer();
    DialogWaiting* waiting = DialogWaiting::getInstance("Loading", false);
    EXPECT_EQ(waiting->getLabel()->getString(), "Loading");
    DialogWaiting::getInstance(nullptr, false);
    EXPECT_EQ(waiting->getLabel()->getString(), "Loading") << "a null tip leaves the text";
    // Null means different things here: getInstance() ignores it, but setTip() clears the text.
    waiting->setTip(nullptr);
    EXPECT_EQ(waiting->getLabel()->getString(), "");
    // 19 points above the 200 x 120 panel's top edge.
    EXPECT_EQ(waiting->getLabel()->getPosition(), engine::Vec2(480, 320 + 60 + 19));

    // Called twice to show that a second call adds no second shadow. The loop below adds 1 for
    // each child with the shadow tag.
    waiting->showShadow();
    waiting->showShadow();
    int shadows = 0;
    for (engine::Node* child : waiting->getChildren()) shadows += child->getTag() == DialogWaiting::TAG_SHADOW;
    EXPECT_EQ(shadows, 1);
    // A negative order draws the shadow behind the overlay's own content.
    EXPECT_EQ(waiting->getChildByTag(DialogWaiting::TAG_SHADOW)->getLocalZOrder(), -1);
    waiting->hideShadow();
    EXPECT_EQ(waiting->getChildByTag(DialogWaiting::TAG_SHADOW), nullptr);
}
