// Feeds arbitrary bytes to the effect-file reader as an effect file (in memory), then runs a copy of
// whatever it read for a few frames: reading and simulating hostile files must stay defined and bounded.
#include "engine/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/scheduler/Scheduler.h"
#include "particle/ParticleEffect.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::seedRandom(1);
    if (ParticleEffect* prototype = ParticleEffect::createWithText(text, "fuzz/effect.p")) {
        if (ParticleEffect* effect = prototype->copy()) {
            effect->start();
            const float frames[] = {0.0005f, 0.016f, 0.1f, 1.0f, 0.016f};
            for (float dt : frames) effect->update(dt);
            effect->stop();
            // A delayed start is still scheduled (and holds the effect) until its time comes.
            effect->unscheduleAllCallbacks();
        }
    }
    // The scheduler lets go of unscheduled entries (and so of the effect) on its next tick.
    engine::Director::getInstance()->getScheduler()->update(0);
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
