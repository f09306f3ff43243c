// The emitter's per-frame update with 10,000 living particles (ns per particle), for the plain point
// emitter and one with every curve active; the effect file is written at start.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "particle/ParticleEffect.h"
#include "particle/ParticleEmitter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "Classes/particle/ParticleFileWriter.h"

namespace {

constexpr int LIVE = 10000;

ParticleEffect* makeEffect(bool everyCurve)
{
    using particletest::Scaled;
    particletest::EmitterSpec e;
    e.maxCount = LIVE;
    e.minCount = LIVE;
    e.life = Scaled::constant(1e9f);
    e.continuous = true;
    e.shape = "ellipse";
    e.spawnWidth = Scaled::constant(200);
    e.spawnHeight = Scaled::constant(100);
    if (everyCurve) {
        Scaled curve = Scaled::constant(50);
        curve.scaling = {0, 1, 0.5f};
        curve.timeline = {0, 0.5f, 1};
        e.scale = curve;
        e.velocity = curve;
        e.angle = curve;
        e.rotation = curve;
        e.wind = curve;
        e.gravity = curve;
        e.transparency = curve;
        e.tintColors = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        e.tintTimeline = {0, 0.5f, 1};
    }
    const std::string path = "/tmp/particle_bench_" + std::to_string(getpid()) + ".p";
    FILE* f = std::fopen(path.c_str(), "wb");
    const std::string text = particletest::effect({e});
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    ParticleEffect* prototype = ParticleEffect::create(path.c_str());
    std::remove(path.c_str());
    ParticleEffect* effect = prototype ? prototype->copy() : nullptr;
    if (effect) effect->retain();
    engine::AutoreleasePool::getInstance().drain();
    return effect;
}

void runUpdate(benchmark::State& state, bool everyCurve)
{
    engine::seedRandom(3);
    ParticleEffect* effect = makeEffect(everyCurve);
    if (!effect) {
        state.SkipWithError("effect not created");
        return;
    }
    effect->startAllEmitter();
    effect->update(0.016f);
    auto* emitter = static_cast<ParticleEmitter*>(effect->getChildren()[0]);
    for (auto _ : state) {
        emitter->update(0.016f);
        benchmark::DoNotOptimize(emitter->getQuads());
    }
    state.counters["live"] = emitter->getActiveCount();
    state.counters["ns_per_particle"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * emitter->getActiveCount(),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    effect->release();
}

void BM_EmitterUpdatePoint(benchmark::State& state)
{
    runUpdate(state, false);
}
BENCHMARK(BM_EmitterUpdatePoint)->Unit(benchmark::kMicrosecond);

void BM_EmitterUpdateEveryCurve(benchmark::State& state)
{
    runUpdate(state, true);
}
BENCHMARK(BM_EmitterUpdateEveryCurve)->Unit(benchmark::kMicrosecond);

}  // namespace
