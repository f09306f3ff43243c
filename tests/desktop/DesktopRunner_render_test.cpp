// The desktop frame loop on a real SDL window (the offscreen video driver, no display needed):
// minimised, it draws nothing and slows down while its updates keep running.
#include "desktop/DesktopRunner.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLViewSDL.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scheduler/Scheduler.h"
#include "support/OffscreenView.h"

#include <chrono>
#include <cstdlib>

namespace {

// A node that counts the frames that drew it.
class DrawCounter : public engine::Node {
public:
    int draws = 0;
    // Counts calls and paints nothing, so the total rises by one for each frame in which the scene
    // is really drawn.
    void draw(engine::Renderer*, const engine::AffineTransform&) override { ++draws; }
};

// Queues a window event for the window that owns the current GL context, so a view must exist
// first. Nothing happens until the runner's loop next reads the event queue.
void pushWindowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.window.event = what;
    SDL_PushEvent(&e);
}

class DesktopRunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keeps the GL driver loaded for the program while SDL opens and closes its own context.
        ASSERT_NE(testsupport::sharedOffscreenView("runner-test", 64, 64), nullptr);
        engine::Director::destroyInstance();
        // Has to be set before the view is created, because SDL chooses its video driver when its
        // video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    }
    void TearDown() override
    {
        // The director goes first, since its scene may still use the caches and the renderer; SDL
        // itself is shut down last.
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Renderer::destroyInstance();
        SDL_Quit();
    }
};

TEST_F(DesktopRunnerTest, MinimisedTheLoopDrawsNothingAndSleepsWhileItsUpdatesRun)
{
    engine::RefPtr<engine::GLViewSDL> view = engine::GLViewSDL::create("runner-test", 320, 180);
    ASSERT_TRUE(view);
    engine::Director* director = engine::Director::getInstance();
    director->setView(view.get());
    engine::Renderer::install();
    engine::Scene* scene = engine::Scene::create();
    // Made with new, the counter needs its own init call and starts with one reference held by the
    // test. The scene takes another in addChild, so the release leaves the scene as its owner.
    auto* counter = new DrawCounter();
    counter->init();
    scene->addChild(counter);
    counter->release();
    director->runWithScene(scene);
    int updates = 0;
    int target = 0;
    // The address of target only identifies the callback to the scheduler; its value is not used.
    // Both locals must outlive the runs, as the callback writes through a reference.
    director->getScheduler()->scheduleUpdate(&target, 0, false, [&](float) { ++updates; });

    DesktopOptions options;
    // The limit applies to each run call afresh, so the three runs of four frames add up to 12
    // updates but only 8 draws.
    options.frameLimit = 4;
    DesktopRunner runner(options);
    ASSERT_EQ(runner.run(view.get()), 4);
    EXPECT_EQ(counter->draws, 4);
    EXPECT_EQ(updates, 4);

    // Queued before the second run, so the loop must see it ahead of its first frame: even one
    // late draw would lift the count above 4.
    pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(runner.run(view.get()), 4);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(view->isShown());
    EXPECT_EQ(counter->draws, 4) << "a minimised window was drawn";
    EXPECT_EQ(updates, 8) << "updates (and so the network and the heart-beat) stopped";
    // Four hidden frames must take at least 90 percent of four intervals; the tenth is slack for
    // timer precision.
    EXPECT_GE(seconds, 4 * DesktopRunner::kHiddenFrameInterval * 0.9) << "the hidden loop did not slow down";

    pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    ASSERT_EQ(runner.run(view.get()), 4);
    EXPECT_TRUE(view->isShown());
    EXPECT_EQ(counter->draws, 8);
    scene->removeAllChildren();
}

}  // namespace
