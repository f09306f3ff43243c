/*
 * Exercises the engine's actions by running them on nodes and stepping the director by hand with
 * fixed frame times, so the results depend on frame counts and not on real time. Most tests start
 * an action with runAction, step some frames, then compare the node's position, scale, rotation or
 * the frames noted by call-backs with worked-out values. The first step after runAction counts as
 * time 0, so the frame counts allow one step more than the duration divided by the frame time. The
 * easing test and part of the spline test skip the director and ask the action directly for its
 * value at a given time.
 */
#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

using namespace engine;

// Gives each test a running scene with one plain node in it. Both pointers are raw: the scene
// holds the node as its child, so a test that empties the scene must not use the node afterwards.
class ActionsTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    // Steps frames of `dt` until `done` holds; returns the 1-based frame, or -1 after `limit` frames.
    template <class Pred> int frameWhen(Pred done, float dt, int limit = 200)
    {
        for (int frame = 1; frame <= limit; ++frame) {
            director()->step(dt);
            if (done()) return frame;
        }
        return -1;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

TEST_F(ActionsTest, SequenceEndsOnTheExpectedFrame)
{
    // The first frame after runAction counts as time 0, so an action of d seconds stepped with dt ends
    // on frame d / dt + 1.
    struct Case {
        const char* name;
        float move, delay, dt;
        int moveEndsOn, callbackOn;
    };
    // In the first case the move ends at 0.5 / 0.1 + 1 = frame 6 and the call-back comes at 0.8 /
    // 0.1 + 1 = frame 9. An action of zero length takes no frame of its own: after the zero move
    // the delay starts in the same frame, giving 0.25 / 0.05 + 1 = 6.
    const Case cases[] = {
        {"0.5 + 0.3 at 0.1", 0.5f, 0.3f, 0.1f, 6, 9},
        {"1 + 1 at 1/60", 1.0f, 1.0f, 1.0f / 60.0f, 61, 121},
        {"zero move", 0.0f, 0.25f, 0.05f, 1, 6},
        {"zero everything", 0.0f, 0.0f, 0.1f, 1, 1},
    };
    for (const Case& c : cases) {
        // The same node serves all cases, and MoveBy is relative, so the check against x = 100
        // below needs a start at 0.
        node->setPosition(0, 0);
        int calls = 0;
        node->runAction(Sequence::create(
            {MoveBy::create(c.move, Vec2(100, 0)), DelayTime::create(c.delay), CallFunc::create([&] { ++calls; })}));
        int moveEnd = -1, callback = -1;
        for (int frame = 1; frame <= 300 && callback < 0; ++frame) {
            director()->step(c.dt);
            // The tolerance absorbs rounding from summing many small steps. This check stands
            // before the call-back's, so a case where both happen in frame 1 still notes the
            // move's end.
            if (moveEnd < 0 && node->getPositionX() >= 100.0f - 1e-3f) moveEnd = frame;
            if (calls > 0) callback = frame;
        }
        EXPECT_EQ(moveEnd, c.moveEndsOn) << c.name;
        EXPECT_EQ(callback, c.callbackOn) << c.name;
        EXPECT_FLOAT_EQ(node->getPositionX(), 100.0f) << c.name;
        // Extra frames after the end show that the call-back does not fire a second time and that
        // the finished sequence has left the node.
        stepFrames(3, c.dt);
        EXPECT_EQ(calls, 1) << c.name;
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
}

TEST_F(ActionsTest, IntervalActionsReachTheirEndValues)
{
    node->setPosition(10, 10);
    node->setScale(2.0f);
    node->setRotation(350.0f);
    node->setOpacity(0);
    // All five run side by side with different lengths, so the checks can catch some finished and
    // others still under way. The By action multiplies the current scale of 2, ending at 3 and 1.
    node->runAction(Spawn::create({
        MoveTo::create(0.4f, Vec2(50, -10)),
        ScaleBy::create(0.2f, 1.5f, 0.5f),
        RotateTo::create(0.3f, 10.0f),  // the short way: through 360
        FadeTo::create(0.4f, 200),
        TintTo::create(0.1f, 10, 20, 30),
    }));
    director()->step(0.1f);  // time 0
    // Time is now 0.1: the move is a quarter done, 10 + 40 / 4 = 20, the rotation a third done,
    // 350 + 20 / 3, and the tint complete.
    director()->step(0.1f);
    EXPECT_NEAR(node->getPositionX(), 20.0f, 1e-3);
    EXPECT_NEAR(node->getRotation(), 350.0f + 20.0f / 3.0f, 1e-3);
    EXPECT_EQ(node->getColor(), Color3B(10, 20, 30));
    stepFrames(3, 0.1f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(50, -10), 1e-3f));
    EXPECT_FLOAT_EQ(node->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.0f);
    // The angle is left at 370 rather than wrapped to 10.
    EXPECT_NEAR(node->getRotation(), 370.0f, 1e-3);
    EXPECT_EQ(node->getOpacity(), 200);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, MovesAddUpWithOtherPositionChanges)
{
    node->runAction(MoveBy::create(1.0f, Vec2(100, 0)));
    node->runAction(MoveBy::create(1.0f, Vec2(0, 50)));
    // This step is time 0; the next brings both moves to their half, (50, 25).
    director()->step(0.5f);
    director()->step(0.5f);
    node->setPosition(node->getPosition() + Vec2(5, 5));  // moved by code mid-way
    // The push by code made it (55, 30), and the second halves add (50, 25) to that. A move that
    // wrote absolute positions from its start would end at (100, 50) and lose the push.
    director()->step(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(105, 55), 1e-3f));
}

TEST_F(ActionsTest, ReverseOfScaleByAndSequenceReturnsToTheStart)
{
    node->setScale(1.0f);
    node->setPosition(0, 0);
    ScaleBy* pulse = ScaleBy::create(0.5f, 0.9f);
    MoveBy* hop = MoveBy::create(0.5f, Vec2(0, 20));
    node->runAction(Sequence::create({pulse, pulse->reverse()}));
    Sequence* there = Sequence::create({hop, DelayTime::create(0.1f)});
    node->runAction(Sequence::create({there, there->reverse()}));
    // The scale pair lasts 1.0 s. The hop with its delay lasts 0.6 s, and 1.2 s with its reverse,
    // which ends on frame 13; one frame is to spare.
    stepFrames(14, 0.1f);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-5);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(0, 0), 1e-3f));
    // A move to an absolute place does not know where it came from, so it has no reverse and
    // callers must expect null.
    EXPECT_EQ(MoveTo::create(1.0f, Vec2())->reverse(), nullptr);
}

TEST_F(ActionsTest, RepeatAndRepeatForeverKeepTheirPeriod)
{
    std::vector<int> repeatFrames, foreverFrames;
    int frame = 0;
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] { repeatFrames.push_back(frame); })}), 3));
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { foreverFrames.push_back(frame); })})));
    // The loop counts in the variable the call-backs capture, so they record the frame being
    // stepped. The 0.3 s round ends on frames 4, 7 and 10; a repeat that spent a new time-0 frame
    // on each round would give 4, 8, 12.
    for (frame = 1; frame <= 12; ++frame) director()->step(0.1f);
    EXPECT_EQ(repeatFrames, (std::vector<int>{4, 7, 10}));
    EXPECT_EQ(foreverFrames, (std::vector<int>{3, 5, 7, 9, 11}));
    // The counted repeat is gone after its third round; the endless one remains.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionsTest, CallbackMayRemoveTheNodeOrStopItsActions)
{
    struct Case {
        const char* name;
        int mode;  // 0 remove self (action), 1 stopAllActions in call-back, 2 remove sibling node
    };
    for (const Case c : {Case{"remove self", 0}, Case{"stop all", 1}, Case{"remove sibling", 2}}) {
        RefPtr<Node> n(Node::create());  // kept alive to look at after removal
        RefPtr<Node> sibling(Node::create());
        scene->addChild(n.get());
        scene->addChild(sibling.get());
        int after = 0;
        FiniteTimeAction* middle = nullptr;
        if (c.mode == 0) middle = RemoveSelf::create();
        if (c.mode == 1) middle = CallFuncN::create([](Node* target) { target->stopAllActions(); });
        if (c.mode == 2) middle = CallFunc::create([&sibling] { sibling->removeFromParent(); });
        // The delay makes the middle action run in frame 2, from inside the stepping of actions.
        // The last call-back tells whether the sequence went on after it.
        n->runAction(Sequence::create({DelayTime::create(0.1f), middle, CallFunc::create([&] { ++after; })}));
        // Gives the sibling a running action, so that mode 2 removes a node whose own actions are
        // being stepped in the same frames.
        sibling->runAction(RepeatForever::create(RotateBy::create(1.0f, 90.0f)));
        stepFrames(5, 0.1f);
        EXPECT_EQ(after, c.mode == 2 ? 1 : 0) << c.name;
        EXPECT_EQ(n->getParent() == scene, c.mode != 0) << c.name;
        EXPECT_EQ(sibling->getParent() == scene, c.mode != 2) << c.name;
        // Clears both nodes for the next case. The fixture's node leaves the scene here too.
        scene->removeAllChildren();
    }
}

TEST_F(ActionsTest, StopByTagAndPausedWhileOffStage)
{
    Action* a = node->runAction(MoveBy::create(1.0f, Vec2(10, 0)));
    a->setTag(5);
    node->runAction(RotateBy::create(1.0f, 10.0f))->setTag(6);
    EXPECT_EQ(node->getActionByTag(5), a);
    node->stopActionByTag(5);
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    Action* spin = node->getActionByTag(6);
    // An action has one target at a time, so the scene must end up with none running.
    scene->runAction(spin);  // already running on the node: refused
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);

    Node* offStage = Node::create();
    node->addChild(offStage);
    node->removeChild(offStage, false);  // leaves the stage, keeps its actions
    // Without a parent nothing else keeps the node alive across the coming frames; the release at
    // the end pairs with this.
    offStage->retain();
    offStage->runAction(MoveBy::create(0.1f, Vec2(10, 0)));
    // Three frames would be enough to finish a 0.1 s move, so an unchanged position shows the
    // action is paused and not merely slow. The same three frames complete it once the node is on
    // the scene.
    stepFrames(3, 0.1f);
    EXPECT_EQ(offStage->getPositionX(), 0.0f);
    scene->addChild(offStage);
    stepFrames(3, 0.1f);
    EXPECT_FLOAT_EQ(offStage->getPositionX(), 10.0f);
    offStage->release();
}

TEST_F(ActionsTest, EasingCurves)
{
    struct Case {
        const char* name;
        int kind;  // 0 in, 1 out, 2 in-out
        float rate, t, expected;
    };
    // Ease-in gives t^rate, 0.5^2 = 0.25, and ease-out t^(1 / rate), 0.25^0.5 = 0.5. Ease-in-out
    // joins two half-size curves: 0.5 * 0.5^2 = 0.125 at a quarter, and its mirror image 1 - 0.125
    // = 0.875 at three quarters.
    const Case cases[] = {
        {"in 2 at half", 0, 2.0f, 0.5f, 0.25f},          {"out 2 at half", 1, 2.0f, 0.25f, 0.5f},
        {"in-out 2 at quarter", 2, 2.0f, 0.25f, 0.125f}, {"in-out 2 at 3/4", 2, 2.0f, 0.75f, 0.875f},
        {"in-out 1 is linear", 2, 1.0f, 0.3f, 0.3f},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        scene->addChild(n);
        // A move of one unit from 0 makes the node's x equal to the eased time.
        MoveBy* move = MoveBy::create(1.0f, Vec2(1, 0));
        ActionInterval* eased = c.kind == 0   ? static_cast<ActionInterval*>(EaseIn::create(move, c.rate))
                                : c.kind == 1 ? static_cast<ActionInterval*>(EaseOut::create(move, c.rate))
                                              : static_cast<ActionInterval*>(EaseInOut::create(move, c.rate));
        eased->startWithTarget(n);
        eased->update(c.t);
        EXPECT_NEAR(n->getPositionX(), c.expected, 1e-5) << c.name;
    }
}

TEST_F(ActionsTest, BezierAndSplinePassThroughTheirPoints)
{
    node->setPosition(100, 100);
    // The first two points are controls that pull the curve; the third is where it ends.
    node->runAction(BezierTo::create(0.5f, BezierConfig{Vec2(100, 200), Vec2(300, 200), Vec2(300, 100)}));
    stepFrames(6, 0.1f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(300, 100), 1e-3f));

    std::vector<Vec2> points = {{0, 0}, {10, 20}, {20, -20}, {30, 0}};
    CardinalSplineTo* spline = CardinalSplineTo::create(1.5f, points, 0.0f);
    for (size_t i = 0; i < points.size(); ++i) {
        // Four points make three equal stretches of time, so point i lies at i / 3.
        float t = static_cast<float>(i) / 3.0f;
        EXPECT_TRUE(spline->pointAt(t).fuzzyEquals(points[i], 1e-3f)) << i;
    }
    Node* follower = Node::create();
    follower->setPosition(50, 50);
    scene->addChild(follower);
    // The By form adds the points to the start: the last one, (30, 0), leads from (50, 50) to (80,
    // 50).
    follower->runAction(CardinalSplineBy::create(0.3f, points, 0.0f));
    stepFrames(5, 0.1f);
    EXPECT_TRUE(follower->getPosition().fuzzyEquals(Vec2(80, 50), 1e-3f));
}

TEST_F(ActionsTest, FrameAnimationShowsEachFrameForItsShare)
{
    std::vector<std::pair<int, size_t>> shown;  // (frame of the loop, animation frame)
    int frame = 0;
    // Frames 0 and 2 last two units, frame 1 one unit; 0.1 s per unit: 0.5 s in all.
    node->runAction(
        FrameAnimate::createWithUnits({2, 1, 2}, 0.1f, [&](Node*, size_t index) { shown.emplace_back(frame, index); }));
    for (frame = 1; frame <= 8; ++frame) director()->step(0.1f);
    // The call-back comes when the shown frame changes, not on each step: at times 0, 0.2 and 0.3,
    // which are loop frames 1, 3 and 4. The steps after the end at 0.5 s add nothing.
    std::vector<std::pair<int, size_t>> expected = {{1, 0}, {3, 1}, {4, 2}};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(FrameAnimate::create(0, 0.1f, [](Node*, size_t) {}), nullptr);
}

TEST_F(ActionsTest, ShowHidePlaceAndProgress)
{
    struct Bar : Node, ProgressTarget {
        float percentage = 0.0f;
        void setPercentage(float p) override { percentage = p; }
        float getPercentage() const override { return percentage; }
    };
    auto* bar = createAutoreleased<Bar>();
    scene->addChild(bar);
    bar->runAction(Sequence::create({Hide::create(), Place::create(Vec2(7, 8)), ProgressTo::create(0.2f, 80.0f)}));
    // Hide and Place take no time, so both are done in this first frame, which is also time 0 of
    // the progress; two more frames fill its 0.2 s.
    director()->step(0.1f);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->getPosition(), Vec2(7, 8));
    stepFrames(2, 0.1f);
    EXPECT_FLOAT_EQ(bar->percentage, 80.0f);
    bar->runAction(Show::create());
    director()->step(0.1f);
    EXPECT_TRUE(bar->isVisible());
}
