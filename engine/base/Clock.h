// Time sources: elapsed time from a monotonic clock and dates from the wall clock.
// Tests install a ManualClock; everything else reads time through engine::clock().
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since an arbitrary fixed start; never goes back.
    virtual double monotonicSeconds() const = 0;
    // Milliseconds since the Unix epoch.
    virtual int64_t wallMilliseconds() const = 0;
    // Whole seconds since the Unix epoch.
    int64_t wallSeconds() const { return wallMilliseconds() / 1000; }
};

// The clock in use: the system clock unless a test installed another.
Clock& clock();
// Installs `replacement` (not owned; null restores the system clock).
void setClock(Clock* replacement);

}  // namespace engine
