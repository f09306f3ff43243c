// The director: owns the scheduler, the action manager and the event dispatcher, keeps the scene stack
// and runs the frame loop. A frame runs the scheduler (unless paused), switches to a scene requested
// during the previous frame, draws through the FrameRenderer (unless the view is not shown), then
// drains the autorelease pool.
// Tests drive frames with step(dt); a view drives them with mainLoop().
#pragma once

#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class FrameRenderer;
class Scene;
class Scheduler;
class View;

enum class ResolutionPolicy {
    // The whole design area is visible, scaled uniformly and letterboxed inside the frame.
    ShowAll,
};

class Director {
public:
    // The director, created on first use.
    static Director* getInstance();
    // The director if it exists, without creating one.
    static Director* peekInstance();
    // Ends every scene and destroys the director and its services (tests start clean with this).
    static void destroyInstance();

    // --- Scenes ----------------------------------------------------------------------------------
    // Scene changes take effect at the next frame; until then getRunningScene() is the old scene.
    Scene* getRunningScene() const { return m_runningScene; }
    // Starts the first scene (the same as pushing it).
    void runWithScene(Scene* scene);
    // Replaces the top of the stack; the old scene exits and is cleaned up.
    void replaceScene(Scene* scene);
    // Puts `scene` over the running one, which exits but keeps its actions and scheduled work.
    void pushScene(Scene* scene);
    // Returns to the scene below; popping the last scene ends the loop.
    void popScene();
    size_t getSceneStackSize() const { return m_scenes.size(); }

    // --- Frame loop ------------------------------------------------------------------------------
    // The longest frame mainLoop runs; a longer gap between two frames is cut to it.
    static constexpr float kMaxFrameSeconds = 0.25f;

    // Runs one frame of `dt` seconds.
    void step(float dt);
    // Runs one frame timed by the monotonic clock; does nothing while the animation is stopped.
    void mainLoop();
    // The dt of the current frame (0 while paused).
    float getDeltaTime() const { return m_deltaTime; }
    unsigned getTotalFrames() const { return m_totalFrames; }
    // Seconds per frame the view aims for (1/60 by default).
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }

    // Paused: frames are drawn but the scheduler, and so actions, do not run.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    // Stopped: mainLoop() runs no frames (the application is in the background).
    void stopAnimation();
    void startAnimation();
    bool isAnimationRunning() const { return m_animating; }
    // Ends the main loop at the next frame: every scene exits and is released, the view is ended.
    void end();
    // True once the loop has ended; the view's loop should stop.
    bool isEnded() const { return m_ended; }

    // --- Window and resolution -------------------------------------------------------------------
    // Set by the view: the surface size in pixels.
    void setFrameSize(const Size& size);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    // The window in points: the design size once set, else the frame size.
    Size getWinSize() const;
    // The visible part of the design area and its origin (with show-all: all of it, at (0, 0)).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // The frame rectangle (pixels, origin bottom left) the design area is drawn into.
    const Rect& getViewport() const { return m_viewport; }
    // Pixels per design point.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Converts a frame pixel position (origin top left, as windows report them) to design points.
    Vec2 convertFrameToDesign(const Vec2& framePoint) const;

    // --- Services --------------------------------------------------------------------------------
    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    EventDispatcher* getEventDispatcher() const { return m_eventDispatcher; }
    // Not owned; null removes it.
    void setFrameRenderer(FrameRenderer* renderer) { m_frameRenderer = renderer; }
    FrameRenderer* getFrameRenderer() const { return m_frameRenderer; }
    // Retained; null releases the current one.
    void setView(View* view);
    View* getView() const { return m_view; }

private:
    Director();
    ~Director();
    void setNextScene();
    void purge();
    void updateViewport();

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    EventDispatcher* m_eventDispatcher = nullptr;
    FrameRenderer* m_frameRenderer = nullptr;
    View* m_view = nullptr;

    std::vector<Scene*> m_scenes;     // retained
    Scene* m_runningScene = nullptr;  // retained
    Scene* m_nextScene = nullptr;     // an entry of m_scenes
    bool m_cleanupPreviousScene = false;

    float m_deltaTime = 0.0f;
    unsigned m_totalFrames = 0;
    double m_animationInterval = 1.0 / 60.0;
    double m_lastFrameTime = -1.0;
    bool m_paused = false;
    bool m_animating = true;
    bool m_purgeRequested = false;
    bool m_ended = false;

    Size m_frameSize;
    Size m_designSize;
    bool m_hasDesignResolution = false;
    Rect m_viewport;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
};

}  // namespace engine
