/*
 * Feeds made-up touches and keys into the event dispatcher and compares the order of the callbacks
 * with an expected string. Listeners append short marks to a shared log as they run, so one
 * comparison covers who was called, in what order and who was left out. The fixture first puts a
 * scene on stage, since scene-graph listeners hear nothing while their node is off it. Stepping
 * the director matters too: it swaps scenes and frees removed nodes, and some tests depend on what
 * happens before and after that.
 */
#include "engine/input/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

using namespace engine;
using Code = EventTouch::EventCode;

class EventDispatcherTest : public EngineTest {
protected:
    void SetUp() override
    {
        // The base must run first: it replaces the director, and the scene made next has to belong
        // to the new one.
        EngineTest::SetUp();
        scene = runScene();
    }
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A node at local z `z` under the scene with a one-by-one listener that records into `log`.
    EventListenerTouchOneByOne* addTouchNode(const std::string& name, int z, bool swallow, bool accept,
                                             Node* parent = nullptr)
    {
        Node* n = Node::create();
        n->setName(name);
        (parent ? parent : scene)->addChild(n, z);
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // A mark is the name, a letter for the phase and a blank, so "Bb Bm Be " reads as B began,
        // moved, ended. The name is captured by value because the callback outlives this call.
        l->onTouchBegan = [this, name, accept](Touch*, Event*) {
            log += name + "b ";
            return accept;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { log += name + "m "; };
        l->onTouchEnded = [this, name](Touch*, Event*) { log += name + "e "; };
        l->onTouchCancelled = [this, name](Touch*, Event*) { log += name + "c "; };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
        return l;
    }
    // The default id can be used again for the next tap because the touch is ended here and so is
    // no longer down.
    void tap(int id = 1)
    {
        dispatcher()->handleTouch(Code::Began, id, Vec2(10, 10));
        dispatcher()->handleTouch(Code::Moved, id, Vec2(12, 10));
        dispatcher()->handleTouch(Code::Ended, id, Vec2(12, 10));
    }

    // Borrowed pointer: the fixture does not retain the scene, so it is good only while the
    // director keeps it.
    Scene* scene = nullptr;
    std::string log;
};

TEST_F(EventDispatcherTest, SwallowingAcrossOverlappingListeners)
{
    struct Listener {
        const char* name;
        int z;
        bool swallow, accept;
    };
    struct Case {
        const char* title;
        std::vector<Listener> listeners;
        const char* expected;
    };
    // Dispatch goes from the highest z down. In the second case B has z 1 and is asked first, but
    // it returns false; its swallow flag then counts for nothing, A takes the touch, and B gets
    // neither the move nor the end.
    const Case cases[] = {
        {"front swallows", {{"A", 0, true, true}, {"B", 1, true, true}}, "Bb Bm Be "},
        {"front refuses, touch goes on", {{"A", 0, true, true}, {"B", 1, true, false}}, "Bb Ab Am Ae "},
        {"front does not swallow", {{"A", 0, false, true}, {"B", 1, false, true}}, "Bb Ab Bm Am Be Ae "},
        {"z beats arrival", {{"A", 2, true, true}, {"B", 1, true, true}}, "Ab Am Ae "},
    };
    for (const Case& c : cases) {
        log.clear();
        // No step runs between cases, so nodes of the case before may still exist. Leaving the
        // stage is what has to silence their listeners.
        scene->removeAllChildren();
        for (const Listener& l : c.listeners) addTouchNode(l.name, l.z, l.swallow, l.accept);
        tap();
        EXPECT_EQ(log, c.expected) << c.title;
    }
}

TEST_F(EventDispatcherTest, FixedPrioritiesSurroundTheSceneGraphAndChildrenAreInFront)
{
    Node* parent = Node::create();
    scene->addChild(parent);
    addTouchNode("P", 0, false, true, parent);
    // A child drawn after its parent is in front; one with negative z is behind.
    Node* front = Node::create();
    parent->addChild(front, 1);
    addTouchNode("F", 0, false, true, front);
    addTouchNode("N", -1, false, true, parent);
    // These listeners return false and the node listeners do not swallow, so one Began travels the
    // whole chain. Negative priorities run before the scene graph and positive ones after it, each
    // group in ascending order: -20, -10, nodes, 10.
    auto fixed = [this](const std::string& name, int priority) {
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this, name](Touch*, Event*) {
            log += name + " ";
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(l, priority);
    };
    fixed("late", 10);
    fixed("early", -10);
    fixed("earlier", -20);
    dispatcher()->handleTouch(Code::Began, 1, Vec2());
    EXPECT_EQ(log, "earlier early Fb Pb Nb late ");
}

TEST_F(EventDispatcherTest, RemovalDuringDispatchIsSafe)
{
    // The front listener removes the node behind it and itself; the one behind gets nothing.
    EventListenerTouchOneByOne* back = addTouchNode("A", 0, false, true);
    Node* backNode = scene->getChildByName("A");
    Node* frontNode = Node::create();
    scene->addChild(frontNode, 1);
    auto* front = EventListenerTouchOneByOne::create();
    front->onTouchBegan = [&](Touch*, Event*) {
        log += "F ";
        backNode->removeFromParent();
        frontNode->removeFromParent();
        // The listener's node has already left the stage, so this removes it a second way. The
        // pointer is still good because nothing is freed before the next step.
        dispatcher()->removeEventListener(back);
        // Added during dispatch: only the next event reaches it.
        auto* late = EventListenerTouchOneByOne::create();
        late->onTouchBegan = [&](Touch*, Event*) {
            log += "L ";
            return false;
        };
        dispatcher()->addEventListenerWithFixedPriority(late, 1);
        // Claims the touch although its own node is gone by now. The Ended that follows must cope
        // with a claimant that is no longer on stage.
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(front, frontNode);
    dispatcher()->handleTouch(Code::Began, 1, Vec2());
    dispatcher()->handleTouch(Code::Ended, 1, Vec2());
    EXPECT_EQ(log, "F ");
    director()->step(0.0f);  // the removed nodes die now, their listeners with them
    // A second id makes this a new touch. It reaches the listener added during the first dispatch,
    // while the removed front one stays silent.
    dispatcher()->handleTouch(Code::Began, 2, Vec2());
    EXPECT_EQ(log, "F L ");
}

TEST_F(EventDispatcherTest, OnlyListenersOnStageReceive)
{
    addTouchNode("A", 0, true, true);
    Node* offStage = Node::create();
    // Without a parent only the autorelease pool would hold this node, and the step below would
    // free it. The extra reference keeps it until the matching release at the end.
    offStage->retain();
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        log += "off ";
        return true;
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, offStage);
    // Pushed under another scene: exits the stage.
    dispatcher()->handleTouch(Code::Began, 1, Vec2());
    director()->pushScene(Scene::create());
    director()->step(0.0f);
    // Touch 1 was never ended, and a Began for an id that is still down is ignored, so the check
    // needs a fresh id. Nothing is logged: A went off stage with its scene and the other node was
    // never on it.
    dispatcher()->handleTouch(Code::Began, 2, Vec2());
    EXPECT_EQ(log, "Ab ");
    offStage->release();
}

TEST_F(EventDispatcherTest, AllAtOnceGetsTheTouchesNobodySwallowedWithStableIds)
{
    // The one-by-one listener takes (and swallows) touches left of x = 100.
    Node* n = Node::create();
    scene->addChild(n);
    auto* oneByOne = EventListenerTouchOneByOne::create();
    oneByOne->setSwallowTouches(true);
    oneByOne->onTouchBegan = [](Touch* t, Event*) { return t->getLocation().x < 100; };
    // Registered on a child of the scene, whereas the all-at-once listener sits on the scene
    // itself. Touch 7 at x = 50 is claimed here and touch 9 at x = 150 is refused, so only 9 is
    // left for the other.
    dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne, n);
    std::vector<int> seen;
    std::vector<Vec2> deltas;
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>& touches, Event*) {
        // The id is the one the caller passed in, 9, and not the touch's position in the batch.
        for (Touch* t : touches) seen.push_back(t->getId());
    };
    all->onTouchesMoved = [&](const std::vector<Touch*>& touches, Event*) {
        for (Touch* t : touches) deltas.push_back(t->getDelta());
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(all, scene);
    dispatcher()->handleTouches(Code::Began, {{7, Vec2(50, 0)}, {9, Vec2(150, 0)}});
    dispatcher()->handleTouches(Code::Moved, {{7, Vec2(60, 0)}, {9, Vec2(155, 3)}});
    dispatcher()->handleTouches(Code::Began, {{9, Vec2(1, 1)}});  // already down: ignored
    EXPECT_EQ(seen, (std::vector<int>{9}));
    ASSERT_EQ(deltas.size(), 1u);
    // The delta runs from the last position of the same touch: (155, 3) minus (150, 0). The move
    // of touch 7 is missing because a swallowed touch stays with its claimant.
    EXPECT_EQ(deltas[0], Vec2(5, 3));
    // A swallowed touch still counts as down, so both are active until the cancel clears them.
    EXPECT_EQ(dispatcher()->activeTouchCount(), 2u);
    dispatcher()->handleTouches(Code::Cancelled, {{7, Vec2()}, {9, Vec2()}});
    EXPECT_EQ(dispatcher()->activeTouchCount(), 0u);
}

TEST_F(EventDispatcherTest, KeyReleasedStopsPropagation)
{
    auto addKeyNode = [&](const std::string& name, int z, bool stop) {
        Node* n = Node::create();
        scene->addChild(n, z);
        auto* l = EventListenerKeyboard::create();
        l->onKeyReleased = [this, name, stop](KeyCode key, Event* e) {
            log += name + std::to_string(static_cast<int>(key)) + " ";
            // Ends the dispatch for this event only: the dialog in front hides the release from
            // the lobby, but the next release starts afresh.
            if (stop) e->stopPropagation();
        };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, n);
    };
    addKeyNode("lobby", 0, false);
    addKeyNode("dialog", 1, true);
    dispatcher()->handleKey(KeyCode::Back, true);  // pressed: nobody listens to presses
    dispatcher()->handleKey(KeyCode::Back, false);
    EXPECT_EQ(log, "dialog6 ");
    // Children are kept in z order, so the last one is the dialog with z 1. With it gone the lobby
    // hears the same key.
    scene->getChildren().back()->removeFromParent();
    dispatcher()->handleKey(KeyCode::Back, false);
    EXPECT_EQ(log, "dialog6 lobby6 ");
}
