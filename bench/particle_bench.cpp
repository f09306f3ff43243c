// The emitter's per-frame update with 10,000 living particles (ns per particle), for the plain point
// emitter and one with every curve active; the upload of its vertices; and, offscreen, a batch of N
// copies against N separate effects (draw calls and CPU time per frame). Effect files are written at start.
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "particle/ParticleBatchEffect.h"
#include "particle/ParticleEffect.h"
#include "particle/ParticleEmitter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Classes/particle/ParticleFileWriter.h"
#include "support/OffscreenView.h"

namespace {

constexpr int LIVE = 10000;

std::string writeEffect(const std::vector<particletest::EmitterSpec>& emitters)
{
    const std::string path = "/tmp/particle_bench_" + std::to_string(getpid()) + ".p";
    FILE* f = std::fopen(path.c_str(), "wb");
    const std::string text = particletest::effect(emitters);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

ParticleEffect* makeEffect(bool everyCurve, int live = LIVE)
{
    using particletest::Scaled;
    particletest::EmitterSpec e;
    e.maxCount = live;
    e.minCount = live;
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
    const std::string path = writeEffect({e});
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

// One offscreen context for the GL benchmarks, kept for the whole program.
engine::GLViewOffscreen* offscreen()
{
    engine::GLViewOffscreen* view = testsupport::sharedOffscreenView("particle-bench", 640, 480);
    if (view) view->makeCurrent();
    return view;
}

void BM_VertexUpload(benchmark::State& state)
{
    if (!offscreen()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    ParticleEffect* effect = makeEffect(false);
    auto* emitter = static_cast<ParticleEmitter*>(effect->getChildren()[0]);
    emitter->setupVBO();
    for (auto _ : state) emitter->postStep();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * LIVE * 96);
    effect->release();
}
BENCHMARK(BM_VertexUpload)->Unit(benchmark::kMicrosecond);

// A textured effect of two emitters, 100 particles each, for the draw comparison.
std::string drawEffectFile()
{
    static const std::string dir = [] {
        std::string d = "/tmp/particle_bench_" + std::to_string(getpid()) + "_img";
        engine::FileUtils::getInstance()->createDirectory(d);
        std::vector<unsigned char> rgba(4 * 4 * 4, 255);
        engine::Image::savePNG(d + "/dot.png", rgba.data(), 4, 4, true);
        return d;
    }();
    particletest::EmitterSpec e;
    e.maxCount = e.minCount = 100;
    e.life = particletest::Scaled::constant(1e9f);
    e.shape = "square";
    e.spawnWidth = e.spawnHeight = particletest::Scaled::constant(400);
    e.image = "dot.png";
    const std::string path = dir + "/fx.p";
    FILE* f = std::fopen(path.c_str(), "wb");
    const std::string text = particletest::effect({e, e});
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    return path;
}

// N copies of one effect on screen, as separate effects (own buffers) or as one batch.
void runDraw(benchmark::State& state, bool batched)
{
    engine::GLViewOffscreen* view = offscreen();
    if (!view) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const int n = static_cast<int>(state.range(0));
    engine::Director::destroyInstance();
    engine::Director* director = engine::Director::getInstance();
    director->setView(view);
    engine::Renderer::install();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    director->step(0);
    ParticleEffect* prototype = ParticleEffect::create(drawEffectFile().c_str());
    if (!prototype) {
        state.SkipWithError("effect not created");
        return;
    }
    if (batched) {
        ParticleBatchEffect* batch = ParticleBatchEffect::create(prototype, n);
        scene->addChild(batch);
        batch->start();
    } else {
        for (int i = 0; i < n; ++i) {
            ParticleEffect* copy = prototype->copy();
            scene->addChild(copy);
            copy->start();
        }
    }
    director->step(0.016f);
    int calls = 0;
    for (auto _ : state) {
        director->step(0.016f);
        glFinish();
        calls = engine::Renderer::getInstance()->getDrawnBatches();
    }
    state.counters["draw_calls"] = calls;
    state.counters["effects"] = n;
    engine::Director::destroyInstance();
    engine::Renderer::destroyInstance();
}

void BM_DrawSeparateEffects(benchmark::State& state)
{
    runDraw(state, false);
}
BENCHMARK(BM_DrawSeparateEffects)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

void BM_DrawBatchEffect(benchmark::State& state)
{
    runDraw(state, true);
}
BENCHMARK(BM_DrawBatchEffect)->Arg(20)->Arg(60)->Unit(benchmark::kMicrosecond);

}  // namespace
