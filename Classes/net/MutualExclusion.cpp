// A pthread mutex with the transport's error reporting.
#include "net/MutualExclusion.h"

#include "net/ThreadException.h"

#include <cerrno>

// Wraps one pthread mutex and turns failing result codes into ThreadException, so callers handle
// failures as exceptions rather than return values.
MutualExclusion::MutualExclusion(int kind)
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    int type = PTHREAD_MUTEX_NORMAL;
    // A kind that matches neither test, NORMAL included, stays a normal mutex.
    if (kind == RECURSIVE) type = PTHREAD_MUTEX_RECURSIVE;
    if (kind == ERROR_CHECKING) type = PTHREAD_MUTEX_ERRORCHECK;
    pthread_mutexattr_settype(&attr, type);
    int rc = pthread_mutex_init(&m_mutex, &attr);
    pthread_mutexattr_destroy(&attr);
    // A constructor that throws never gets its destructor run, so pthread_mutex_destroy is not
    // called on a mutex that was not initialised.
    if (rc != 0) throw ThreadException(ThreadException::UNKNOWN_MUTEX);
}

MutualExclusion::~MutualExclusion()
{
    pthread_mutex_destroy(&m_mutex);
}

void MutualExclusion::Lock()
{
    int rc = pthread_mutex_lock(&m_mutex);
    if (rc == EDEADLK) throw ThreadException(ThreadException::MUTEX_ALREADY_LOCKED);
    if (rc != 0) throw ThreadException(ThreadException::UNKNOWN_MUTEX);
}

void MutualExclusion::Unlock()
{
    int rc = pthread_mutex_unlock(&m_mutex);
    if (rc == EPERM) throw ThreadException(ThreadException::MUTEX_NOT_OWNED);
    if (rc != 0) throw ThreadException(ThreadException::UNKNOWN_MUTEX);
}

bool MutualExclusion::TryLock()
{
    int rc = pthread_mutex_trylock(&m_mutex);
    if (rc == 0) return true;
    // Busy is an ordinary answer here, not a failure.
    if (rc == EBUSY) return false;
    throw ThreadException(ThreadException::UNKNOWN_MUTEX);
}
