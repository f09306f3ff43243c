/*
 * Drives the director one frame at a time and checks scene changes, the fitted viewport, pausing,
 * hidden views, shutdown and frame timing. Scene changes and the end are requests that take effect
 * in the next frame, so a step follows each one before its result is checked. Tests of drawing
 * attach a renderer that logs its calls; tests of timing replace the engine's clock and use
 * mainLoop, which measures the frame time itself, where step is told it. The renderers and clocks
 * live on the test's stack, so each is detached before its test ends.
 */
#include "engine/base/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "engine/base/FrameRenderer.h"
#include "engine/base/ManualClock.h"
#include "engine/base/View.h"
#include "engine/nodes/Scene.h"
#include "engine/scheduler/Scheduler.h"

using engine::Scene;
using engine::Size;

namespace {

// Logs the calls in order, each scene by its tag, so one comparison shows both what was drawn and
// that it lay between begin and end.
struct RecordingRenderer : engine::FrameRenderer {
    std::vector<std::string> calls;
    void beginFrame() override { calls.push_back("begin"); }
    void renderScene(Scene* scene) override { calls.push_back("scene " + std::to_string(scene->getTag())); }
    void endFrame() override { calls.push_back("end"); }
};

Scene* taggedScene(int tag)
{
    Scene* s = Scene::create();
    s->setTag(tag);
    return s;
}

}  // namespace

class DirectorTest : public EngineTest {};

TEST_F(DirectorTest, SceneStackRunReplacePushPop)
{
    RecordingRenderer renderer;
    director()->setFrameRenderer(&renderer);
    Scene* a = taggedScene(1);
    director()->runWithScene(a);
    EXPECT_EQ(director()->getRunningScene(), nullptr);  // takes effect with the next frame
    director()->step(0.016f);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());
    // The new scene was put in place before the drawing of the same frame, so that frame already
    // shows it.
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"begin", "scene 1", "end"}));

    Scene* b = taggedScene(2);
    director()->pushScene(b);
    director()->step(0.016f);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(director()->getSceneStackSize(), 2u);

    // Replacing swaps the top of the stack and leaves what lies below: scenes 1 and 2 become 1 and
    // 3, and the pop that follows returns to scene 1.
    director()->replaceScene(taggedScene(3));
    director()->step(0.016f);
    EXPECT_EQ(director()->getRunningScene()->getTag(), 3);

    director()->popScene();
    director()->step(0.016f);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_TRUE(a->isRunning());

    director()->popScene();  // the last one: ends the loop
    director()->step(0.016f);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    // The director keeps a plain pointer to the renderer, which is about to go out of scope.
    director()->setFrameRenderer(nullptr);
}

TEST_F(DirectorTest, ShowAllDesignResolution)
{
    struct Case {
        Size frame, design;
        float scale;
        engine::Rect viewport;
    };
    // ShowAll takes the smaller of the two frame-to-design ratios for both axes and centres the
    // rest. For a 1334 x 1000 frame the ratios are 1 and 1.33, so the scale is 1 and the bars are
    // (1000 - 750) / 2 = 125 high. For 1000 x 750 the width decides: the scale is about 0.75, the
    // picture about 562 high and the bars about 94.
    const Case cases[] = {
        {{1334, 750}, {1334, 750}, 1.0f, {0, 0, 1334, 750}},
        {{2668, 1500}, {1334, 750}, 2.0f, {0, 0, 2668, 1500}},
        {{1334, 1000}, {1334, 750}, 1.0f, {0, 125, 1334, 750}},
        {{1000, 750},
         {1334, 750},
         1000.0f / 1334.0f,
         {0, (750 - 750 * 1000.0f / 1334.0f) / 2, 1000, 750 * 1000.0f / 1334.0f}},
    };
    for (const Case& c : cases) {
        director()->setFrameSize(c.frame);
        director()->setDesignResolutionSize(c.design.width, c.design.height, engine::ResolutionPolicy::ShowAll);
        // The scale stays out of the design sizes: game code sees the same area whatever the
        // frame.
        EXPECT_EQ(director()->getWinSize(), c.design);
        EXPECT_EQ(director()->getVisibleSize(), c.design);
        EXPECT_EQ(director()->getVisibleOrigin(), engine::Vec2());
        EXPECT_FLOAT_EQ(director()->getScaleX(), c.scale);
        EXPECT_NEAR(director()->getViewport().origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(director()->getViewport().size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(director()->getViewport().size.height, c.viewport.size.height, 1e-3);
    }
    // The frame's top-left pixel of the letterboxed 1334 x 1000 frame is above the design area.
    director()->setFrameSize(Size(1334, 1000));
    // Frame points count y downward and design points upward, so 125 pixels down, just past the
    // upper bar, is design y 750. The design size from the last case still holds; setting the
    // frame size alone refits the viewport.
    EXPECT_TRUE(director()->convertFrameToDesign(engine::Vec2(0, 125)).fuzzyEquals(engine::Vec2(0, 750), 1e-3f));
}

TEST_F(DirectorTest, PauseStopsUpdatesButNotDrawing)
{
    RecordingRenderer renderer;
    director()->setFrameRenderer(&renderer);
    int updates = 0;
    int target = 0;
    // The address of the local serves as the key under which the update is registered; its value
    // is not used.
    director()->getScheduler()->scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
    director()->pause();
    director()->step(0.1f);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    EXPECT_EQ(renderer.calls.size(), 2u);  // begin, end (no scene)
    director()->resume();
    director()->step(0.1f);
    EXPECT_EQ(updates, 1);
    // Unlike pause, a stopped animation makes mainLoop skip the whole frame, so the count stays at
    // 1 until the restart.
    director()->stopAnimation();
    director()->mainLoop();
    EXPECT_EQ(updates, 1);
    director()->startAnimation();
    director()->mainLoop();
    EXPECT_EQ(updates, 2);
    director()->setFrameRenderer(nullptr);
}

TEST_F(DirectorTest, AViewNobodyCanSeeGetsNoDrawingButItsFramesStillRun)
{
    struct WindowView : engine::View {
        bool shown = true;
        void end() override {}
        bool isShown() const override { return shown; }
    };
    auto* view = new WindowView();
    director()->setView(view);
    // Gives back the reference that came with new. The director's own keeps the view alive, so the
    // plain pointer can still be used below to change what it reports.
    view->release();
    RecordingRenderer renderer;
    director()->setFrameRenderer(&renderer);
    int updates = 0;
    int target = 0;
    director()->getScheduler()->scheduleUpdate(&target, 0, false, [&](float) { ++updates; });
    director()->runWithScene(taggedScene(1));

    view->shown = false;  // minimised before the first frame
    for (int i = 0; i < 3; ++i) director()->step(0.1f);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(director()->getTotalFrames(), 3u);
    EXPECT_EQ(director()->getRunningScene()->getTag(), 1);  // scene changes still happen
    // Not even begin and end were called while hidden, whereas a paused director still makes both
    // calls.
    EXPECT_TRUE(renderer.calls.empty());

    view->shown = true;
    // Visibility is asked anew in each frame, so drawing resumes without any further call.
    director()->step(0.016f);
    EXPECT_EQ(updates, 4);
    EXPECT_EQ(renderer.calls, (std::vector<std::string>{"begin", "scene 1", "end"}));
    director()->setFrameRenderer(nullptr);
}

TEST_F(DirectorTest, EndExitsEveryScenePurgesAndEndsTheView)
{
    struct RecordingView : engine::View {
        int ends = 0;
        void end() override { ++ends; }
    };
    auto* view = new RecordingView();
    director()->setView(view);
    view->release();  // the director holds it now
    Scene* bottom = taggedScene(1);
    director()->runWithScene(bottom);
    director()->step(0.0f);
    Scene* top = taggedScene(2);
    director()->pushScene(top);
    director()->step(0.0f);
    // Keeps the scene readable after the director has let go of it; otherwise the checks on it
    // below could touch a freed object.
    top->retain();
    director()->end();
    EXPECT_FALSE(director()->isEnded());  // at the next frame
    director()->step(0.0f);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(view->ends, 1);
    EXPECT_FALSE(top->isRunning());
    EXPECT_EQ(director()->getSceneStackSize(), 0u);
    EXPECT_EQ(top->getReferenceCount(), 1u);  // only ours is left
    director()->step(0.0f);                   // an ended loop runs no more frames
    EXPECT_EQ(view->ends, 1);
    top->release();
}

TEST_F(DirectorTest, MainLoopTimesFramesWithTheMonotonicClock)
{
    // Time moves only when the test advances it. The start of 100 shows that the first frame does
    // not take the clock's absolute reading as its length.
    engine::ManualClock clock(100.0);
    engine::setClock(&clock);
    director()->mainLoop();
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);  // the first frame has no previous one
    clock.advance(0.25);
    director()->mainLoop();
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.25f);
    // Time spent in the background is not one long frame.
    director()->stopAnimation();
    clock.advance(30.0);
    director()->startAnimation();
    director()->mainLoop();
    // Restarting forgets the time of the last frame, so the 30 s count for nothing and timing
    // begins afresh from this frame.
    EXPECT_EQ(director()->getDeltaTime(), 0.0f);
    clock.advance(0.1);
    director()->mainLoop();
    EXPECT_FLOAT_EQ(director()->getDeltaTime(), 0.1f);
    // The clock is shared by the whole engine, so the default must be back before this local one
    // is gone.
    engine::setClock(nullptr);
}

TEST_F(DirectorTest, AnHourBetweenTwoFramesRunsAsOneCappedStep)
{
    engine::ManualClock clock(100.0);
    engine::setClock(&clock);
    std::vector<float> steps;
    int target = 0;
    director()->getScheduler()->scheduleUpdate(&target, 0, false, [&](float dt) { steps.push_back(dt); });
    director()->mainLoop();
    clock.advance(3600.0);  // a suspend
    director()->mainLoop();
    clock.advance(0.016);
    director()->mainLoop();
    ASSERT_EQ(steps.size(), 3u);
    // The animation was not stopped here, so the gap is measured as a frame and cut to the limit.
    // The next step is a plain 0.016: the time cut off is dropped, not caught up later.
    EXPECT_FLOAT_EQ(steps[1], engine::Director::kMaxFrameSeconds);
    EXPECT_FLOAT_EQ(steps[2], 0.016f);
    // The update call-back writes to a local vector, so it must be taken out before that vector is
    // destroyed.
    director()->getScheduler()->unscheduleUpdate(&target);
    engine::setClock(nullptr);
}
