// Frame stepping with a deadline in test time.
#include "support/StepFrames.h"

#include "support/TestClock.h"

namespace testsupport {

bool stepFramesUntil(const std::function<bool()>& done, int timeoutMs, float dt)
{
    if (TestClock* clock = TestClock::current()) return clock->runUntil(done, timeoutMs / 1000.0, dt);
    TestClock plain;
    return plain.runUntil(done, timeoutMs / 1000.0, dt);
}

}  // namespace testsupport
