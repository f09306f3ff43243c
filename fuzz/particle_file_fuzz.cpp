// Feeds arbitrary bytes to the effect-file reader as an effect file, then runs a copy of whatever it
// read for a few frames: reading and simulating hostile files must stay defined and bounded.
#include "engine/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "particle/ParticleEffect.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string fuzzPath()
{
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(base) + "/particle_fuzz_" + std::to_string(getpid()) + ".p";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    static const std::string path = fuzzPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    engine::seedRandom(1);
    if (ParticleEffect* prototype = ParticleEffect::create(path.c_str())) {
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
