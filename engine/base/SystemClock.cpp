/*
 * Reads the standard clocks and selects the one clock() serves: the replacement given to setClock,
 * or else a shared SystemClock.
 */
#include "engine/base/SystemClock.h"

#include <chrono>

namespace engine {

double SystemClock::monotonicSeconds() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::wallMilliseconds() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

namespace {
// Held as a plain pointer, never deleted here; null means the system clock.
Clock* g_clock = nullptr;
}

Clock& clock()
{
    static SystemClock systemClock;
    return g_clock ? *g_clock : systemClock;
}

void setClock(Clock* replacement)
{
    g_clock = replacement;
}

}  // namespace engine
