// A thread of its own that runs posted jobs in order of due time: it stands in for the threads on which the
// platform's libraries (payment, platform accounts, the QR scanner) deliver their answers.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace host {

class ForeignThread {
public:
    using Job = std::function<void()>;

    ForeignThread() = default;
    // Stops the thread: jobs not yet due are dropped, a running one is waited for.
    ~ForeignThread();
    ForeignThread(const ForeignThread&) = delete;
    ForeignThread& operator=(const ForeignThread&) = delete;

    // Runs `job` on the thread once `delay` has passed; jobs due at the same time run in posting order.
    // The thread starts with the first job.
    void post(Job job, std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    // Blocks until every job posted so far has run. Not to be called from the thread itself.
    void waitIdle();
    // Drops the jobs not yet started.
    void cancelPending();
    // The thread's id, or a default id before the first job.
    std::thread::id id() const;

private:
    void run();

    using Due = std::pair<std::chrono::steady_clock::time_point, unsigned long>;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::map<Due, Job> m_jobs;
    unsigned long m_sequence = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace host
