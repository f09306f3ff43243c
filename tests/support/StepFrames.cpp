// Frame stepping with a deadline for tests.
#include "support/StepFrames.h"

#include "engine/base/Director.h"

#include <chrono>
#include <thread>

namespace testsupport {

bool stepFramesUntil(const std::function<bool()>& done, int timeoutMs, float dt)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        engine::Director::getInstance()->step(dt);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

}  // namespace testsupport
