/*
 * Collects tasks from other threads under a lock and runs them in batches when drain is called,
 * which drainEachFrame arranges through the scheduler.
 */
#include "host/MainThreadQueue.h"

#include "engine/scheduler/Scheduler.h"

namespace host {

MainThreadQueue& MainThreadQueue::shared()
{
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::drainEachFrame(engine::Scheduler& scheduler)
{
    if (scheduler.isUpdateScheduled(this)) return;
    scheduler.scheduleUpdate(this, 0, false, [this](float) { drain(); });
}

void MainThreadQueue::post(Task task)
{
    // Calling an empty function would throw inside drain.
    if (!task) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tasks.push_back(std::move(task));
}

size_t MainThreadQueue::drain()
{
    std::vector<Task> running;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_tasks.empty()) return 0;
        running.swap(m_running);
        running.swap(m_tasks);
    }
    // Run outside the lock: a task may post again, and that lands in the next frame.
    for (Task& task : running) task();
    size_t count = running.size();
    // Destroys the tasks before locking again, so a captured object's destructor may call post
    // without deadlock.
    running.clear();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_running.capacity() < running.capacity()) m_running.swap(running);
    return count;
}

size_t MainThreadQueue::pending() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tasks.size();
}

void MainThreadQueue::clear()
{
    // Declared before the lock, so the dropped tasks are destroyed after it is released.
    std::vector<Task> dropped;
    std::lock_guard<std::mutex> lock(m_mutex);
    dropped.swap(m_tasks);
}

}  // namespace host
