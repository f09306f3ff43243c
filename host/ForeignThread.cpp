/*
 * Runs delayed jobs on one worker thread, which the first post starts. The queue and flags are
 * shared under m_mutex; m_wake tells the worker that they changed, and m_idle tells waitIdle that
 * nothing is queued or running.
 */
#include "host/ForeignThread.h"

namespace host {

ForeignThread::~ForeignThread()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void ForeignThread::post(Job job, std::chrono::milliseconds delay)
{
    if (!job) return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) return;
        // The sequence number keeps jobs with equal due times apart and in posting order.
        m_jobs.emplace(Due(std::chrono::steady_clock::now() + delay, m_sequence++), std::move(job));
        if (!m_thread.joinable()) m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_all();
}

void ForeignThread::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_stop || (m_jobs.empty() && !m_busy); });
}

void ForeignThread::cancelPending()
{
    // Dropped jobs are destroyed after the lock is released, as their captures may run code of
    // their own.
    std::map<Due, Job> dropped;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        dropped.swap(m_jobs);
    }
    m_wake.notify_all();
    m_idle.notify_all();
}

std::thread::id ForeignThread::id() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_thread.get_id();
}

void ForeignThread::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        if (m_jobs.empty()) {
            m_idle.notify_all();
            m_wake.wait(lock);
            continue;
        }
        auto first = m_jobs.begin();
        // Copy the due time: the entry may be cancelled while the wait has the lock released.
        const auto due = first->first.first;
        if (due > std::chrono::steady_clock::now()) {
            // An earlier job, a cancel or a stop can end this wait, so the loop looks at the queue
            // afresh.
            m_wake.wait_until(lock, due);
            continue;
        }
        Job job = std::move(first->second);
        m_jobs.erase(first);
        m_busy = true;
        lock.unlock();
        job();
        // Frees the captures while still busy, so waitIdle returns only after they are gone.
        job = nullptr;
        lock.lock();
        m_busy = false;
    }
    m_idle.notify_all();
}

}  // namespace host
