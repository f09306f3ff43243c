// The real clock: std::chrono's steady clock and system clock.
#pragma once

#include "engine/base/Clock.h"

namespace engine {

class SystemClock : public Clock {
public:
    double monotonicSeconds() const override;
    int64_t wallMilliseconds() const override;
};

}  // namespace engine
