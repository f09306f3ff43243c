/*
 * Drives the scheduler with fixed time steps and compares what ran, in which order and on which
 * frame. The first tests use a local Scheduler whose callbacks append to a string or counter, with
 * addresses of plain ints as targets. The last two go through nodes and the director's scheduler,
 * where being on stage decides whether an update runs. Callbacks also change the schedule while it
 * is being walked.
 */
#include "engine/scheduler/Scheduler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"

using engine::Scheduler;

TEST(Scheduler, UpdatesRunByPriorityThenSchedulingOrder)
{
    Scheduler s;
    std::string order;
    int a = 0, b = 0, c = 0, d = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) { order += "a"; });
    s.scheduleUpdate(&b, -5, false, [&](float) { order += "b"; });
    s.scheduleUpdate(&c, 0, false, [&](float) { order += "c"; });
    // An interval of 0 fires on the first update. The timer has no priority and runs among the
    // priority 0 updates, after c, although its target's own update waits for priority 3: b(-5),
    // a, c, t, d(3).
    s.schedule([&](float) { order += "t"; }, &d, 0.0f, false, "timer");
    s.scheduleUpdate(&d, 3, false, [&](float) { order += "d"; });
    s.update(0.016f);
    EXPECT_EQ(order, "bactd");
}

TEST(Scheduler, UnscheduleAndScheduleFromInsideAnUpdate)
{
    Scheduler s;
    std::string order;
    int a = 0, b = 0, c = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) {
        order += "a";
        s.unscheduleUpdate(&a);                                         // itself
        s.unscheduleUpdate(&b);                                         // a later one: must not run this frame
        s.scheduleUpdate(&c, -1, false, [&](float) { order += "c"; });  // starts next frame
    });
    // Registered after a with equal priority, so it would be next in the frame when a removes it.
    s.scheduleUpdate(&b, 0, false, [&](float) { order += "b"; });
    s.update(0.016f);
    EXPECT_EQ(order, "a");
    s.update(0.016f);
    EXPECT_EQ(order, "ac");
    EXPECT_EQ(s.entryCount(), 1u);
}

TEST(Scheduler, TimersHonourIntervalRepeatAndDelay)
{
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        // With interval 0.5 and repeat 2 the timer fires three times, at 0.5, 1.0 and 1.5 s, which
        // are frames 2, 4 and 6. A delay replaces the first interval: delay 1.0 fires on frame 4,
        // then 6 and 8. Steps of 0.25 add up exactly in binary, so no firing slips by a frame.
        std::vector<int> expectedFrames;  // frames (1-based, dt 0.25) on which it fires
    };
    const Case cases[] = {
        {"every frame", 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"every 0.5 s", 0.5f, Scheduler::REPEAT_FOREVER, 0.0f, {2, 4, 6, 8}},
        {"twice more", 0.5f, 2, 0.0f, {2, 4, 6}},
        {"delay then interval", 0.5f, Scheduler::REPEAT_FOREVER, 1.0f, {4, 6, 8}},
        {"once after 0.75 s", 0.0f, 0, 0.75f, {3}},
    };
    for (const Case& c : cases) {
        Scheduler s;
        int target = 0;
        std::vector<int> fired;
        int frame = 0;
        // The callback reads frame by reference, so the loop below must count with this same
        // variable.
        s.schedule([&](float) { fired.push_back(frame); }, &target, c.interval, c.repeat, c.delay, false, "k");
        for (frame = 1; frame <= 8; ++frame) s.update(0.25f);
        EXPECT_EQ(fired, c.expectedFrames) << c.name;
    }
}

TEST(Scheduler, PausedTargetsWaitAndPlainObjectsCanBeTargets)
{
    Scheduler s;
    struct Plain {
        int calls = 0;
        void update(float) { ++calls; }
    } plain;
    // Without a callback the scheduler calls the target's own update method, and Plain needs no
    // engine base class for that.
    s.scheduleUpdate(&plain, 0, false);
    s.update(0.1f);
    s.pauseTarget(&plain);
    s.update(0.1f);
    EXPECT_TRUE(s.isTargetPaused(&plain));
    s.resumeTarget(&plain);
    s.update(0.1f);
    EXPECT_EQ(plain.calls, 2);
    s.unscheduleAllForTarget(&plain);
    EXPECT_FALSE(s.isUpdateScheduled(&plain));
}

TEST(Scheduler, OneShotMayRescheduleItsOwnKeyAndQueuedFunctionsRun)
{
    Scheduler s;
    int target = 0, calls = 0;
    // Held in a named std::function so that the lambda can pass itself on. It reuses key "k" while
    // that key's timer is firing; the third call schedules nothing, so the last two of the five
    // updates stay idle.
    std::function<void(float)> again = [&](float) {
        if (++calls < 3) s.scheduleOnce(again, &target, 0.0f, "k");
    };
    s.scheduleOnce(again, &target, 0.0f, "k");
    for (int i = 0; i < 5; ++i) s.update(0.1f);
    EXPECT_EQ(calls, 3);

    int ran = 0;
    s.performFunctionInMainThread([&] { ++ran; });
    s.update(0.0f);
    s.update(0.0f);
    EXPECT_EQ(ran, 1);
}

class NodeSchedulingTest : public EngineTest {};

TEST_F(NodeSchedulingTest, NodesOffStageArePausedAndCleanupUnschedules)
{
    struct Counter : engine::Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    // The RefPtr keeps the node alive after it leaves the scene, because its counter is still read
    // then.
    engine::RefPtr<Counter> node(engine::createAutoreleased<Counter>());
    node->scheduleUpdate();
    stepFrames(2, 0.1f);
    EXPECT_EQ(node->updates, 0);  // not on stage yet
    engine::Scene* scene = runScene();
    scene->addChild(node.get());
    stepFrames(2, 0.1f);
    EXPECT_EQ(node->updates, 2);
    node->removeFromParentAndCleanup(true);
    stepFrames(2, 0.1f);
    EXPECT_EQ(node->updates, 2);
    EXPECT_FALSE(director()->getScheduler()->isUpdateScheduled(node.get()));
}

TEST_F(NodeSchedulingTest, NodeMayRemoveItselfAndASiblingInItsUpdate)
{
    engine::Scene* scene = runScene();
    struct Remover : engine::Node {
        // Holds no reference and is not cleared, so this node must not be updated again once the
        // sibling has gone.
        engine::Node* sibling = nullptr;
        int updates = 0;
        void update(float) override
        {
            ++updates;
            if (sibling) sibling->removeFromParent();
            removeFromParent();
            setTag(updates);  // still alive after removing itself
        }
    };
    auto* a = engine::createAutoreleased<Remover>();
    auto* b = engine::createAutoreleased<Remover>();
    a->sibling = b;
    scene->addChild(a);
    scene->addChild(b);
    a->scheduleUpdate();
    b->scheduleUpdate();
    stepFrames(3, 0.1f);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}
