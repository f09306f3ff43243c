// Shared time arithmetic of actions. Frame times summed in float drift slightly below the exact total;
// the tolerance keeps "ends after 1 s" on the expected frame.
#pragma once

#include <algorithm>

namespace engine {

constexpr float kActionTimeTolerance = 1e-4f;

// True when `elapsed` has reached `duration`.
inline bool reachedTime(float elapsed, float duration)
{
    return elapsed + kActionTimeTolerance >= duration;
}

// Progress in [0, 1]; 1 for a zero duration or a reached end.
inline float progressOf(float elapsed, float duration)
{
    if (reachedTime(elapsed, duration)) return 1.0f;
    return std::clamp(elapsed / duration, 0.0f, 1.0f);
}

}  // namespace engine
