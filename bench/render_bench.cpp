// One frame of 2,000 sprites from one sprite sheet on the offscreen context: the scene walk that
// queues their commands; the walk plus the renderer's sorting and batching (GL submission off);
// and the whole frame with GL submission (without waiting for the GPU). The reference draws the
// same sprites alternating between two textures, so that nothing batches; it runs interleaved with
// the one-sheet frame and the counter "ratio" compares them. The walk alone has no reference.
#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "support/OffscreenView.h"

namespace {

using benchclock::threadSeconds;
using benchclock::wallSeconds;

constexpr int kSprites = 2000;
constexpr int kSheetSide = 256;
constexpr int kFramesPerRow = 8;  // 64 frames of 32 x 32

engine::GLViewOffscreen* view()
{
    return testsupport::sharedOffscreenView("render-bench", 1334, 750);
}

engine::Texture2D* makeSheet(unsigned char shade)
{
    std::vector<unsigned char> px(static_cast<size_t>(kSheetSide) * kSheetSide * 4, shade);
    auto* t = new engine::Texture2D();
    t->initWithData(px.data(), engine::Texture2D::PixelFormat::RGBA8888, kSheetSide, kSheetSide, true);
    return t;
}

struct Frame {
    engine::Scene* scene = nullptr;
    std::vector<engine::Texture2D*> sheets;
    ~Frame()
    {
        if (scene) scene->release();
        for (auto* t : sheets) t->release();
        engine::AutoreleasePool::getInstance().drain();
    }
};

// Sprites spread over the design area, each showing one of the sheet's frames, rotated and
// scaled a little so every transform is a full one.
void build(Frame* f, int sheetCount)
{
    for (int s = 0; s < sheetCount; ++s) f->sheets.push_back(makeSheet(static_cast<unsigned char>(100 + s * 50)));
    f->scene = engine::Scene::create();
    f->scene->retain();
    for (int i = 0; i < kSprites; ++i) {
        int cell = i % (kFramesPerRow * kFramesPerRow);
        engine::Rect rect(static_cast<float>(cell % kFramesPerRow * 32), static_cast<float>(cell / kFramesPerRow * 32),
                          32, 32);
        auto* frame = engine::SpriteFrame::createWithTexture(f->sheets[static_cast<size_t>(i % sheetCount)], rect);
        auto* sprite = engine::Sprite::createWithSpriteFrame(frame);
        sprite->setPosition(static_cast<float>((i * 37) % 1334), static_cast<float>((i * 53) % 750));
        sprite->setRotation(static_cast<float>(i % 360));
        sprite->setScale(0.5f + static_cast<float>(i % 7) * 0.1f);
        f->scene->addChild(sprite);
    }
    engine::AutoreleasePool::getInstance().drain();
}

bool setUp(benchmark::State& state)
{
    if (!view()) {
        state.SkipWithError("no offscreen GL context");
        return false;
    }
    engine::Director::destroyInstance();
    view()->makeCurrent();
    view()->setFrameSize(1334, 750);
    engine::Renderer::install();
    return true;
}

void BM_VisitOnly(benchmark::State& state)
{
    if (!setUp(state)) return;
    Frame f;
    build(&f, 1);
    engine::Renderer* r = engine::Renderer::getInstance();
    for (auto _ : state) {
        f.scene->visit(r, engine::AffineTransform::IDENTITY, true);
        r->clear();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}

// One frame of `f`: the walk, sorting and batching, and the GL submission when on; the stats it left.
double timedFrame(engine::Renderer* r, Frame& f, int& calls)
{
    const double start = threadSeconds();
    r->resetStats();
    f.scene->visit(r, engine::AffineTransform::IDENTITY, true);
    r->render();
    const double spent = threadSeconds() - start;
    calls = r->getDrawnBatches();
    view()->swapBuffers();  // waits for the GPU outside the measured time
    return spent;
}

// The one-sheet frame and the reference's (two sheets alternating, so nothing batches), interleaved in
// every iteration: thread CPU time of each and their ratio ("ratio", below 1 means batching pays).
void renderFrames(benchmark::State& state, bool submit)
{
    if (!setUp(state)) return;
    Frame one, two;
    build(&one, 1);
    build(&two, 2);
    engine::Renderer* r = engine::Renderer::getInstance();
    r->setSubmitToGL(submit);
    r->beginFrame();
    double oneSeconds = 0, twoSeconds = 0;
    int oneCalls = 0, twoCalls = 0;
    for (auto _ : state) {
        oneSeconds += timedFrame(r, one, oneCalls);
        twoSeconds += timedFrame(r, two, twoCalls);
    }
    benchclock::reportPair(state, "one_sheet", oneSeconds, "two_sheets", twoSeconds, 1e6, "us");
    state.counters["draw_calls"] = oneCalls;
    state.counters["reference_draw_calls"] = twoCalls;
    state.SetItemsProcessed(state.iterations() * kSprites * 2);
    r->setSubmitToGL(true);
}

void BM_VisitAndBatchAgainstUnbatchable(benchmark::State& state)
{
    renderFrames(state, false);
}

void BM_FrameWithGLSubmitAgainstUnbatchable(benchmark::State& state)
{
    renderFrames(state, true);
}

}  // namespace

BENCHMARK(BM_VisitOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VisitAndBatchAgainstUnbatchable)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameWithGLSubmitAgainstUnbatchable)->Unit(benchmark::kMicrosecond);
