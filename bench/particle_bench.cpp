// The emitter's per-frame update (ns per living particle) with 1,000, 10,000 and 16,383 particles (the
// most one emitter holds), for the plain point emitter and one with every curve active, each against a
// plain loop of the same arithmetic in the same iterations (the counter "ratio"); the upload of its
// vertices; and, offscreen, a batch of N copies against N separate effects (draw calls and CPU time per
// frame). Effect files are written at start.
//
// Births and deaths: the emitter draws a particle's life once per cycle, so every particle born in a
// cycle lives as long as the others; with the population kept full, all of them die in one frame and
// are born again in the next, once per life (600 to 1400 ms, every 37 to 87 frames). The mean hides
// those frames, so the worst frame of each side is reported as well ("*_worst_us").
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

#include "BenchClock.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "Classes/particle/ParticleFileWriter.h"
#include "support/OffscreenView.h"

namespace {

using benchclock::threadSeconds;
using benchclock::wallSeconds;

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

// Particles live 600 to 1400 ms (one life a cycle, see above) and the emitter keeps `live` of them.
ParticleEffect* makeEffect(bool everyCurve, int live = LIVE)
{
    using particletest::Scaled;
    particletest::EmitterSpec e;
    e.maxCount = live;
    e.minCount = live;
    e.life = Scaled::constant(0);
    e.life.highMin = 600;
    e.life.highMax = 1400;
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

// The reference: the same arithmetic per living particle written as one plain loop over the same
// particle records and quads, every value known to be active and each curve known to have three
// points. The points are the emitter's own, read at run time as the emitter reads them from its
// file. Dead particles are given a new place and the life drawn for the frame, so that, as in the
// emitter, the particles that die together are born again together.
struct PlainCurve {
    float t[3] = {0, 0.5f, 1};
    float s[3] = {0, 1, 0.5f};
    static PlainCurve of(const ScaledNumericValue& value)
    {
        PlainCurve c;
        for (size_t i = 0; i < 3 && i < value.getTimeline().size() && i < value.getScaling().size(); ++i) {
            c.t[i] = value.getTimeline()[i];
            c.s[i] = value.getScaling()[i];
        }
        return c;
    }
    float at(float percent) const
    {
        int end = 0;
        for (int i = 1; i < 3; ++i) {
            if (t[i] > percent) {
                end = i;
                break;
            }
        }
        if (end == 0) return s[2];
        const int start = end - 1;
        return s[start] + (s[end] - s[start]) * ((percent - t[start]) / (t[end] - t[start]));
    }
};

struct PlainCurves {
    PlainCurve scale, velocity, angle, rotation, wind, gravity, transparency;
    float tintTime[3] = {0, 0.5f, 1};
    engine::Color4F tints[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    static PlainCurves of(const ParticleEmitter& e)
    {
        PlainCurves c;
        c.scale = PlainCurve::of(e.getScaleV());
        c.velocity = PlainCurve::of(e.getVelocityV());
        c.angle = PlainCurve::of(e.getAngleV());
        c.rotation = PlainCurve::of(e.getRotationV());
        c.wind = PlainCurve::of(e.getWindV());
        c.gravity = PlainCurve::of(e.getGravityV());
        c.transparency = PlainCurve::of(e.getTransparencyV());
        const GradientColorValue tint = e.getTintV();
        for (size_t i = 0; i < 3 && i < tint.getTimeline().size() && i < tint.getColors().size(); ++i) {
            c.tintTime[i] = tint.getTimeline()[i];
            c.tints[i] = tint.getColors()[i];
        }
        return c;
    }
};

uint8_t plainByte(float v)
{
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<uint8_t>(v);
}

void plainUpdate(std::vector<Particle>& particles, std::vector<engine::V3F_C4B_T2F_Quad>& quads, bool everyCurve,
                 const PlainCurves& curves, float delta, int ms, long long& births)
{
    constexpr float kDegToRad = 0.017453292f;
    const float halfSide = 16.0f;
    const int life = 600 + static_cast<int>(800.0f * engine::random01());
    for (size_t i = 0; i < particles.size(); ++i) {
        Particle& p = particles[i];
        engine::V3F_C4B_T2F_Quad& q = quads[i];
        const int left = static_cast<int>(p.currentLife - static_cast<float>(ms));
        if (left <= 0) {
            p.life = life;
            p.currentLife = static_cast<float>(p.life);
            p.x = 200.0f * engine::random01();
            p.y = 100.0f * engine::random01();
            q.tl.x = q.tl.y = q.bl.x = q.bl.y = q.tr.x = q.tr.y = q.br.x = q.br.y = 0.0f;
            ++births;
            continue;
        }
        p.currentLife = static_cast<float>(left);
        const float percent = 1.0f - p.currentLife / static_cast<float>(p.life);
        float r = p.tint[0], g = p.tint[1], b = p.tint[2];
        float t = p.transparency + p.transparencyDiff;
        if (everyCurve) {
            p.currentScale = p.scale + p.scaleDiff * curves.scale.at(percent);
            const float v = (p.velocity + p.velocityDiff * curves.velocity.at(percent)) * delta;
            const float a = p.angle + p.angleDiff * curves.angle.at(percent);
            float vx = v * std::cos(a * kDegToRad);
            float vy = v * std::sin(a * kDegToRad);
            p.currentRotation = p.rotation + p.rotationDiff * curves.rotation.at(percent);
            vx += (p.wind + p.windDiff * curves.wind.at(percent)) * delta;
            vy += (p.gravity + p.gravityDiff * curves.gravity.at(percent)) * delta;
            p.x += vx;
            p.y += vy;
            const int segment = percent < curves.tintTime[1] ? 0 : 1;
            const float f =
                (percent - curves.tintTime[segment]) / (curves.tintTime[segment + 1] - curves.tintTime[segment]);
            const engine::Color4F& from = curves.tints[segment];
            const engine::Color4F& to = curves.tints[segment + 1];
            r = from.r + (to.r - from.r) * f;
            g = from.g + (to.g - from.g) * f;
            b = from.b + (to.b - from.b) * f;
            t = p.transparency + p.transparencyDiff * curves.transparency.at(percent);
        }
        p.color[0] = r, p.color[1] = g, p.color[2] = b, p.color[3] = t;
        const engine::Color4B c(plainByte(r * 255.0f), plainByte(g * 255.0f), plainByte(b * 255.0f),
                                plainByte(t * 255.0f));
        q.tl.color = q.bl.color = q.tr.color = q.br.color = c;
        const float cx = p.x + p.startX, cy = p.y + p.startY;
        const float hw = halfSide * p.currentScale, hh = halfSide * p.currentScale;
        if (p.currentRotation == 0.0f) {
            q.tl.x = cx - hw, q.tl.y = cy + hh;
            q.bl.x = cx - hw, q.bl.y = cy - hh;
            q.tr.x = cx + hw, q.tr.y = cy + hh;
            q.br.x = cx + hw, q.br.y = cy - hh;
        } else {
            const float angle = p.currentRotation * kDegToRad;
            const float co = std::cos(angle), si = std::sin(angle);
            q.bl.x = cx - hw * co + hh * si, q.bl.y = cy - hw * si - hh * co;
            q.br.x = cx + hw * co + hh * si, q.br.y = cy + hw * si - hh * co;
            q.tr.x = cx + hw * co - hh * si, q.tr.y = cy + hw * si + hh * co;
            q.tl.x = cx - hw * co - hh * si, q.tl.y = cy - hw * si + hh * co;
        }
    }
}

// Both sides interleaved in every iteration: the emitter's frame and the plain loop's frame over the
// same number of particles. Reports ns per living particle of each, their ratio, and each side's worst
// frame (a frame of births).
void runUpdate(benchmark::State& state, bool everyCurve)
{
    engine::seedRandom(3);
    const int live = static_cast<int>(state.range(0));
    ParticleEffect* effect = makeEffect(everyCurve, live);
    if (!effect) {
        state.SkipWithError("effect not created");
        return;
    }
    effect->startAllEmitter();
    effect->update(0.016f);
    auto* emitter = static_cast<ParticleEmitter*>(effect->getChildren()[0]);
    // The reference starts from the emitter's own particles, so both sides hold the same values.
    const int count = emitter->getActiveCount();
    if (count != live) state.SkipWithError("the emitter does not hold the particles asked for");
    std::vector<Particle> plain(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) plain[static_cast<size_t>(i)] = emitter->getParticles()[i];
    std::vector<engine::V3F_C4B_T2F_Quad> plainQuads(static_cast<size_t>(count));
    const PlainCurves plainCurves = PlainCurves::of(*emitter);
    long long plainBirths = 0;
    double emitterSeconds = 0, plainSeconds = 0, emitterWorst = 0, plainWorst = 0;
    long long emitterParticles = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        emitter->update(0.016f);
        const double middle = threadSeconds();
        plainUpdate(plain, plainQuads, everyCurve, plainCurves, 0.016f, 16, plainBirths);
        const double end = threadSeconds();
        benchmark::DoNotOptimize(emitter->getQuads());
        benchmark::DoNotOptimize(plainQuads.data());
        emitterSeconds += middle - start;
        plainSeconds += end - middle;
        emitterWorst = std::max(emitterWorst, middle - start);
        plainWorst = std::max(plainWorst, end - middle);
        emitterParticles += emitter->getActiveCount();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["live"] = emitter->getActiveCount();
    state.counters["emitter_ns_per_particle"] = emitterSeconds / static_cast<double>(emitterParticles) * 1e9;
    state.counters["plain_ns_per_particle"] = plainSeconds / (iterations * count) * 1e9;
    state.counters["ratio"] = plainSeconds > 0 ? emitterSeconds / plainSeconds : 0;
    state.counters["emitter_mean_us"] = emitterSeconds / iterations * 1e6;
    state.counters["emitter_worst_us"] = emitterWorst * 1e6;
    state.counters["plain_worst_us"] = plainWorst * 1e6;
    state.counters["worst_ratio"] = plainWorst > 0 ? emitterWorst / plainWorst : 0;
    state.counters["plain_births_per_frame"] = static_cast<double>(plainBirths) / iterations;
    effect->release();
}

void BM_EmitterUpdatePoint(benchmark::State& state)
{
    runUpdate(state, false);
}
BENCHMARK(BM_EmitterUpdatePoint)->Arg(1000)->Arg(LIVE)->Arg(ParticleEmitter::MAX_QUADS)->Unit(benchmark::kMicrosecond);

void BM_EmitterUpdateEveryCurve(benchmark::State& state)
{
    runUpdate(state, true);
}
BENCHMARK(BM_EmitterUpdateEveryCurve)
    ->Arg(1000)
    ->Arg(LIVE)
    ->Arg(ParticleEmitter::MAX_QUADS)
    ->Unit(benchmark::kMicrosecond);

// One offscreen context for the GL benchmarks, kept for the whole program.
engine::GLViewOffscreen* offscreen()
{
    engine::GLViewOffscreen* view = testsupport::sharedOffscreenView("particle-bench", 640, 480);
    if (view) view->makeCurrent();
    return view;
}

// The upload after a frame of `range(0)` living particles in an emitter of 16,383 slots, against a plain
// upload of the same live quads into a buffer of the same size.
void BM_VertexUpload(benchmark::State& state)
{
    if (!offscreen()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    const int live = static_cast<int>(state.range(0));
    ParticleEffect* effect = makeEffect(false, live);
    auto* emitter = static_cast<ParticleEmitter*>(effect->getChildren()[0]);
    emitter->setMaxParticleCount(ParticleEmitter::MAX_QUADS);
    effect->startAllEmitter();
    effect->update(0.016f);
    emitter->setupVBO();
    GLuint plainBuffer = 0;
    glGenBuffers(1, &plainBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, plainBuffer);
    const GLsizeiptr quadBytes = static_cast<GLsizeiptr>(sizeof(engine::V3F_C4B_T2F_Quad));
    glBufferData(GL_ARRAY_BUFFER, quadBytes * ParticleEmitter::MAX_QUADS, nullptr, GL_DYNAMIC_DRAW);
    double emitterSeconds = 0, plainSeconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        emitter->postStep();
        glFinish();
        const double middle = threadSeconds();
        glBindBuffer(GL_ARRAY_BUFFER, plainBuffer);
        glBufferSubData(GL_ARRAY_BUFFER, 0, quadBytes * emitter->getActiveCount(), emitter->getQuads());
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glFinish();
        const double end = threadSeconds();
        emitterSeconds += middle - start;
        plainSeconds += end - middle;
    }
    glDeleteBuffers(1, &plainBuffer);
    const double n = static_cast<double>(state.iterations());
    state.counters["live"] = emitter->getActiveCount();
    state.counters["emitter_us"] = emitterSeconds / n * 1e6;
    state.counters["plain_us"] = plainSeconds / n * 1e6;
    state.counters["ratio"] = plainSeconds > 0 ? emitterSeconds / plainSeconds : 0;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * emitter->getActiveCount() * quadBytes);
    effect->release();
}
BENCHMARK(BM_VertexUpload)->Arg(1000)->Arg(LIVE)->Unit(benchmark::kMicrosecond);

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
