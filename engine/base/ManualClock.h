// A clock that moves only when told to: for tests and stepped frame loops.
#pragma once

#include "engine/base/Clock.h"

namespace engine {

class ManualClock : public Clock {
public:
    explicit ManualClock(double monotonicStart = 0.0, int64_t wallStartMilliseconds = 0)
        : m_monotonic(monotonicStart), m_wallMilliseconds(wallStartMilliseconds)
    {
    }

    double monotonicSeconds() const override { return m_monotonic; }
    int64_t wallMilliseconds() const override { return m_wallMilliseconds; }

    // Moves both clocks forward by `seconds`.
    void advance(double seconds)
    {
        m_monotonic += seconds;
        m_wallMilliseconds += static_cast<int64_t>(seconds * 1000.0);
    }
    // Sets the wall clock only (as when the user changes the date).
    void setWallMilliseconds(int64_t ms) { m_wallMilliseconds = ms; }

private:
    double m_monotonic;
    int64_t m_wallMilliseconds;
};

}  // namespace engine
