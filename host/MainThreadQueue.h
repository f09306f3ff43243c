// A locked queue of work that other threads hand to the main thread; the frame loop drains it once a frame.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {
class Scheduler;
}

namespace host {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // The queue the platform's answers (payment, platform login, QR scan) are posted to. It is drained by the
    // engine's frame loop once drainEachFrame() has been called with the director's scheduler.
    static MainThreadQueue& shared();

    // Schedules drain() as this queue's per-frame update on `scheduler` (priority 0), unless it already is.
    // Main thread only; callers that start work answered on another thread call it first.
    void drainEachFrame(engine::Scheduler& scheduler);

    // Queues a task; safe from any thread.
    void post(Task task);
    // Runs, in order, every task queued before the call; tasks posted meanwhile (also by a running task) wait for
    // the next drain. Main thread only. Returns the number of tasks run.
    size_t drain();
    size_t pending() const;
    // Drops every queued task without running it.
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<Task> m_tasks;
    // Reused between drains so a frame with queued work does not allocate for the swap.
    std::vector<Task> m_running;
};

}  // namespace host
