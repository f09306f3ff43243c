// A mutex of the socket transport; a failing operation throws ThreadException.
#pragma once

#include <pthread.h>

class MutualExclusion {
public:
    enum Kind { NORMAL = 0, RECURSIVE = 1, ERROR_CHECKING = 2 };

    explicit MutualExclusion(int kind = NORMAL);
    ~MutualExclusion();
    MutualExclusion(const MutualExclusion&) = delete;
    MutualExclusion& operator=(const MutualExclusion&) = delete;

    // Throws MUTEX_ALREADY_LOCKED when the calling thread holds it already (error-checking kind),
    // UNKNOWN_MUTEX on any other failure.
    void Lock();
    // Throws MUTEX_NOT_OWNED when the calling thread does not hold it, UNKNOWN_MUTEX otherwise.
    void Unlock();
    // True when taken; false when busy; throws UNKNOWN_MUTEX on any other failure.
    bool TryLock();

    // Holds the mutex for a scope.
    class Guard {
    public:
        explicit Guard(MutualExclusion& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
        ~Guard() { m_mutex.Unlock(); }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        MutualExclusion& m_mutex;
    };

private:
    pthread_mutex_t m_mutex;
};
