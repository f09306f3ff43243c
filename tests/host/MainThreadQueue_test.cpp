/*
 * Follows work from other threads to the main one: tasks posted to MainThreadQueue wait until
 * drain() runs them on the calling thread, and a Scheduler can do that draining once per frame.
 * ForeignThread plays the other side, running jobs off the caller by due time.
 */
#include "host/MainThreadQueue.h"

#include "engine/scheduler/Scheduler.h"
#include "host/ForeignThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(MainThreadQueue, TasksFromManyThreadsRunInPostingOrderPerThread)
{
    host::MainThreadQueue queue;
    std::vector<std::pair<int, int>> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The threads only post; ran is touched when drain() runs the tasks on the test's thread,
        // so it needs no lock.
        threads.emplace_back([&queue, &ran, t] {
            for (int i = 0; i < 200; ++i) queue.post([&ran, t, i] { ran.emplace_back(t, i); });
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(queue.pending(), 800u);
    EXPECT_EQ(queue.drain(), 800u);
    int next[4] = {0, 0, 0, 0};
    // Threads may interleave freely, but each one's own numbers must come out as 0, 1, 2 and so
    // on.
    for (const auto& entry : ran) EXPECT_EQ(entry.second, next[entry.first]++);
    EXPECT_EQ(queue.drain(), 0u);
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextFrame)
{
    host::MainThreadQueue queue;
    int frames[3] = {0, 0, 0};
    int frame = 0;
    queue.post([&] {
        frames[frame]++;
        queue.post([&] { frames[frame]++; });
    });
    // The tasks see frame by reference: the first drain counts in frames[0], the nested task in
    // frames[1], and the third drain finds nothing.
    for (frame = 0; frame < 3; ++frame) queue.drain();
    EXPECT_EQ(frames[0], 1);
    EXPECT_EQ(frames[1], 1);
    EXPECT_EQ(frames[2], 0);

    queue.post([&] { frames[2] = 100; });
    queue.clear();
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(frames[2], 0);
}

TEST(ForeignThread, RunsJobsOffTheCallerByDueTime)
{
    host::ForeignThread thread;
    std::vector<int> order;
    std::atomic<bool> offCaller{true};
    auto caller = std::this_thread::get_id();
    // Posted first but due last, so it ends up third; waitIdle() waits for delayed jobs as well.
    thread.post([&] { order.push_back(3); }, std::chrono::milliseconds(500));
    thread.post([&] {
        order.push_back(1);
        offCaller = offCaller && std::this_thread::get_id() != caller;
    });
    thread.post([&] { order.push_back(2); });
    thread.waitIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(offCaller);

    thread.post([&] { order.push_back(4); }, std::chrono::seconds(60));
    // Without this, waitIdle() would sit out the 60 seconds.
    thread.cancelPending();
    thread.waitIdle();
    EXPECT_EQ(order.size(), 3u);
}

TEST(MainThreadQueue, TheSchedulersFramesDrainIt)
{
    engine::Scheduler scheduler;
    host::MainThreadQueue queue;
    queue.drainEachFrame(scheduler);
    // A second registration must not add a second scheduler entry.
    queue.drainEachFrame(scheduler);
    EXPECT_EQ(scheduler.entryCount(), 1u);

    host::ForeignThread library;
    std::thread::id ranOn;
    library.post([&] { queue.post([&] { ranOn = std::this_thread::get_id(); }); });
    library.waitIdle();
    // A default thread id means the task has not run: the library's job only posted it.
    EXPECT_EQ(ranOn, std::thread::id());
    scheduler.update(1.0f / 60);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(queue.pending(), 0u);
}
