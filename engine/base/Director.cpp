/*
 * Runs the frame loop and manages the scene stack, the scheduler, the actions and the event
 * dispatcher. Scene calls change the stack and note the next scene; step() makes the switch after
 * the scheduler has run and before drawing. Each stack entry holds one reference to its scene, and
 * the running scene has a second one. Likewise end() only sets a flag, which the next step() turns
 * into a purge.
 */
#include "engine/base/Director.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/FrameRenderer.h"
#include "engine/base/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {
Director* g_director = nullptr;
}

// Creates the director on first use, and again after destroyInstance(); peekInstance() looks
// without creating one.
Director* Director::getInstance()
{
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::peekInstance()
{
    return g_director;
}

void Director::destroyInstance()
{
    if (!g_director) return;
    // Scenes and pooled objects go while the director can still be found, so their exit hooks and
    // destructors reach its services.
    g_director->purge();
    AutoreleasePool::getInstance().drain();
    Director* director = g_director;
    // Objects destroyed from here on find no director and skip unregistering from its services.
    g_director = nullptr;
    delete director;
    AutoreleasePool::getInstance().drain();
}

Director::Director()
    : m_scheduler(new Scheduler()), m_actionManager(new ActionManager()), m_eventDispatcher(new EventDispatcher())
{
    // Actions advance as a scheduler entry, so they stand still whenever the director is paused
    // and the scheduler isn't updated.
    m_scheduler->scheduleUpdate(m_actionManager, Scheduler::PRIORITY_SYSTEM, false,
                                [manager = m_actionManager](float dt) { manager->update(dt); });
}

Director::~Director()
{
    setView(nullptr);
    delete m_eventDispatcher;
    delete m_actionManager;
    delete m_scheduler;
}

// --- Scenes --------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene)
{
    if (!scene) {
        log("Director::runWithScene: null scene");
        return;
    }
    if (m_runningScene || !m_scenes.empty()) {
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene)
{
    if (!scene) {
        log("Director::replaceScene: null scene");
        return;
    }
    if (m_scenes.empty()) {
        pushScene(scene);
        return;
    }
    // Retained before the old scene is released, so replacing the top scene with itself can't
    // destroy it.
    scene->retain();
    Scene* old = m_scenes.back();
    m_scenes.back() = scene;
    old->release();
    m_cleanupPreviousScene = true;
    m_nextScene = scene;
}

void Director::pushScene(Scene* scene)
{
    if (!scene) {
        log("Director::pushScene: null scene");
        return;
    }
    scene->retain();
    m_scenes.push_back(scene);
    // The covered scene stays on the stack to be shown again, so it is exited but not cleaned up.
    m_cleanupPreviousScene = false;
    m_nextScene = scene;
}

void Director::popScene()
{
    if (m_scenes.empty()) return;
    Scene* top = m_scenes.back();
    m_scenes.pop_back();
    // A running scene survives this, as m_runningScene has its own reference until the switch.
    top->release();
    if (m_scenes.empty()) {
        m_nextScene = nullptr;
        end();
        return;
    }
    m_cleanupPreviousScene = true;
    m_nextScene = m_scenes.back();
}

void Director::setNextScene()
{
    Scene* next = m_nextScene;
    // Cleared before the hooks run, so a scene change asked for in onExit() or onEnter() stays
    // pending for the next frame.
    m_nextScene = nullptr;
    // Pushing a scene and popping it within one frame leads back to the running scene, which needs
    // no exit or enter.
    if (next == m_runningScene) return;
    next->retain();
    if (Scene* previous = m_runningScene) {
        previous->onExit();
        if (m_cleanupPreviousScene) previous->cleanup();
        // Deferred, so an exit hook running now never sees its scene destroyed under it.
        previous->autorelease();
    }
    m_runningScene = next;
    next->onEnter();
}

void Director::purge()
{
    m_nextScene = nullptr;
    if (Scene* running = m_runningScene) {
        m_runningScene = nullptr;
        running->onExit();
        running->cleanup();
        running->release();
    }
    std::vector<Scene*> scenes;
    scenes.swap(m_scenes);
    for (Scene* scene : scenes) scene->release();
}

// --- Frame loop ----------------------------------------------------------------------------------

void Director::step(float dt)
{
    if (m_ended) return;
    // Handled at the start of a step, before the scheduler runs, so a scene that calls end() from
    // its update isn't torn down under that call.
    if (m_purgeRequested) {
        m_purgeRequested = false;
        purge();
        m_ended = true;
        if (m_view) m_view->end();
        AutoreleasePool::getInstance().drain();
        return;
    }
    m_deltaTime = m_paused ? 0.0f : std::max(0.0f, dt);
    // Pausing stops updates only; scene switches and drawing go on.
    if (!m_paused) m_scheduler->update(m_deltaTime);
    if (m_nextScene) setNextScene();
    // Without a view drawing still happens, while a view that isn't shown skips it.
    if (m_frameRenderer && (!m_view || m_view->isShown())) {
        m_frameRenderer->beginFrame();
        if (m_runningScene) m_frameRenderer->renderScene(m_runningScene);
        m_frameRenderer->endFrame();
    }
    ++m_totalFrames;
    // Last in the frame, so a scene left in this step keeps its deferred reference until drawing
    // is done.
    AutoreleasePool::getInstance().drain();
}

void Director::mainLoop()
{
    if (!m_animating || m_ended) return;
    double now = clock().monotonicSeconds();
    // A negative last time means there is no earlier frame to measure from, so the first one after
    // a start or resume has length 0.
    double dt = m_lastFrameTime < 0.0 ? 0.0 : now - m_lastFrameTime;
    m_lastFrameTime = now;
    // A leap of the clock (a suspend, a stop in a debugger) is one ordinary long frame, not hours of
    // game time run as a single step.
    dt = std::min(dt, static_cast<double>(kMaxFrameSeconds));
    step(static_cast<float>(dt));
}

void Director::pause()
{
    m_paused = true;
}

void Director::resume()
{
    m_paused = false;
    // The time spent paused is not one long frame.
    m_lastFrameTime = -1.0;
}

void Director::stopAnimation()
{
    m_animating = false;
}

void Director::startAnimation()
{
    m_animating = true;
    m_lastFrameTime = -1.0;
}

void Director::end()
{
    m_purgeRequested = true;
}

// --- Window and resolution -----------------------------------------------------------------------

void Director::setFrameSize(const Size& size)
{
    m_frameSize = size;
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy)
{
    if (width <= 0.0f || height <= 0.0f) {
        log("Director::setDesignResolutionSize: invalid size %.1f x %.1f", width, height);
        return;
    }
    m_designSize = Size(width, height);
    m_hasDesignResolution = true;
    updateViewport();
}

void Director::updateViewport()
{
    // Scale 1 here keeps convertFrameToDesign() from dividing by zero.
    if (!m_hasDesignResolution || m_frameSize.width <= 0.0f || m_frameSize.height <= 0.0f) {
        m_scaleX = m_scaleY = 1.0f;
        m_viewport = Rect(0, 0, m_frameSize.width, m_frameSize.height);
        return;
    }
    // The smaller ratio fits the whole design area and leaves equal bars: 960 x 640 in a 1920 x
    // 1080 frame gives min(2, 1.6875), so a 1620 x 1080 viewport with 150 free on the left and
    // right.
    float scale = std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    m_scaleX = m_scaleY = scale;
    float w = m_designSize.width * scale;
    float h = m_designSize.height * scale;
    m_viewport = Rect((m_frameSize.width - w) * 0.5f, (m_frameSize.height - h) * 0.5f, w, h);
}

Size Director::getWinSize() const
{
    return m_hasDesignResolution ? m_designSize : m_frameSize;
}

Size Director::getVisibleSize() const
{
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const
{
    return Vec2::ZERO;
}

Vec2 Director::convertFrameToDesign(const Vec2& framePoint) const
{
    // Frame y runs down from the top and design y up from the bottom, hence the flip. With a 960 x
    // 640 design in a 1920 x 1080 frame, (960, 540) becomes (480, 320); points in the bars fall
    // outside the design size.
    float glY = m_frameSize.height - framePoint.y;
    return Vec2((framePoint.x - m_viewport.origin.x) / m_scaleX, (glY - m_viewport.origin.y) / m_scaleY);
}

void Director::setView(View* view)
{
    // Retained first, so setting the current view again can't free it.
    if (view) view->retain();
    if (m_view) m_view->release();
    m_view = view;
}

}  // namespace engine
