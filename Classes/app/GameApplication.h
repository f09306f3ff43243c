// The one application object: answers the engine's launch, background and foreground callbacks, takes
// the Java side's network-break notice and listens to every connection event of the messaging hub.
#pragma once

#include "engine/base/Application.h"
#include "engine/base/Geometry.h"

#include <atomic>

class SceneMain;

class GameApplication : public engine::Application {
public:
    // The size the screens are laid out for.
    static constexpr float DESIGN_WIDTH = 1334.0f;
    static constexpr float DESIGN_HEIGHT = 750.0f;

    GameApplication();
    ~GameApplication() override;

    // The running application, or null (also when the engine's instance is of another kind).
    static GameApplication* getApp();

    engine::GLContextAttributes getGLContextAttributes() const override;
    // Creates a view when the engine has none, sets the design resolution and search paths,
    // initialises the hub, installs the connection listener and runs the welcome scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop's animation, pauses the music, stops every effect.
    void applicationDidEnterBackground() override;
    // Restarts the animation and the music, and shows a break notice that arrived meanwhile.
    void applicationWillEnterForeground() override;

    // The Java side's network-break notice; safe on any thread (it only stores flags).
    void NetWorkNotify();
    // The hub's global connection listener; `event` is a GameSocketNotifyParam.
    bool onGameServerEvent(void* event);
    // Quits the application (the network-break dialog's button).
    bool serverOverBackToLogin(void*);

    float getDesignScaleX() const { return m_designScaleX; }
    float getDesignScaleY() const { return m_designScaleY; }

    // The lobby layer, set by its constructor and cleared by its destructor; not owned.
    SceneMain* getMainLayer() const { return m_mainLayer; }
    void setMainLayer(SceneMain* layer) { m_mainLayer = layer; }

    // Set while an update download runs: no network-break dialog is requested meanwhile.
    bool isUpdateInProgress() const { return m_updateInProgress.load(); }
    void setUpdateInProgress(bool value) { m_updateInProgress = value; }
    bool isNetworkBroken() const { return m_networkBroken.load(); }
    bool isBreakPending() const { return m_breakPending.load(); }
    bool isInBackground() const { return m_inBackground.load(); }

    // Design size for a frame of `frame` pixels: the design area grows along the longer side so the
    // whole frame is used without distortion.
    static engine::Size designSizeForFrame(const engine::Size& frame);
    // Puts the writable folder and, before it, the writable folder + the application version in front
    // of the current search paths.
    static void setupSearchPaths();

private:
    // Asks the break watcher for its dialog (the watcher shows it on its next frame).
    void requestBreakDialog();

    float m_designScaleX = 1.0f;
    float m_designScaleY = 1.0f;
    SceneMain* m_mainLayer = nullptr;
    // Shared with the Java thread that delivers the break notice.
    std::atomic<bool> m_inBackground{false};
    std::atomic<bool> m_breakPending{false};
    std::atomic<bool> m_networkBroken{false};
    std::atomic<bool> m_updateInProgress{false};
};
