// Feeds arbitrary bytes to the effect-file reader as an effect file (in memory), then runs a copy of
// whatever it read for a few frames: reading and simulating hostile files must stay defined and bounded.
#include "engine/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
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
        }
    }
    engine::AutoreleasePool::getInstance().drain();
    return 0;
}
