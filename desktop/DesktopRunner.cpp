// The desktop frame loop.
#include "desktop/DesktopRunner.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/GLViewSDL.h"
#include "engine/render/Renderer.h"

#include "desktop/DesktopTutorial.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {
// A new scene is photographed once its first frames (sheet loads, first actions) have run.
constexpr int kFramesBeforeShot = 10;
constexpr const char* kViewName = "com.game.quorvane";
constexpr const char* kWindowTitle = "Quorvane";
}  // namespace

// Tries a window first and falls back to the offscreen view, so a window that fails to open
// doesn't end the program. If the offscreen view fails too, it returns before the director or the
// renderer is touched.
engine::GLView* DesktopRunner::createView()
{
    engine::GLView* view = nullptr;
    // Either variable being present is enough, for X11 or Wayland; its value is not looked at.
    bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
    if (!m_options.headless && display) {
        if (engine::GLViewSDL* window = engine::GLViewSDL::create(kViewName, m_options.width, m_options.height)) {
            window->setTitle(kWindowTitle);
            view = window;
        }
    }
    // Only an unwanted fallback is reported; a run with --headless asked for this view and stays
    // quiet.
    if (!view && !m_options.headless)
        engine::log(display ? "qvclient: no window could be opened; running offscreen"
                            : "qvclient: no display; running offscreen");
    if (!view) view = engine::GLViewOffscreen::create(kViewName, m_options.width, m_options.height);
    if (!view) return nullptr;
    engine::Director::getInstance()->setView(view);
    engine::Renderer::install();
    return view;
}

// Called by run after each shown frame, so hidden frames don't count towards a scene's wait.
void DesktopRunner::maybeScreenshot(engine::GLView* view, int frame)
{
    if (m_options.screenshotDir.empty()) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // m_lastScene is only compared, never followed, so it does no harm when the scene it points to
    // is gone.
    if (scene != m_lastScene) {
        m_lastScene = scene;
        m_sceneFrames = 0;
    }
    // The count passes kFramesBeforeShot once per scene, so the inequality gives one picture; a
    // test for "at least" would write one every frame. A scene replaced before its tenth shown
    // frame gets none.
    if (!scene || ++m_sceneFrames != kFramesBeforeShot) return;
    engine::FileUtils::getInstance()->createDirectory(m_options.screenshotDir, 0755);
    char name[512];
    // The running number keeps repeated visits to a scene apart: the second shot, of a scene with
    // tag 3, is scene-02-3.png.
    std::snprintf(name, sizeof(name), "%s/scene-%02d-%d.png", m_options.screenshotDir.c_str(), ++m_shots,
                  scene->getTag());
    if (view->saveFrameToPNG(name)) engine::log("screenshot %s (frame %d)", name, frame);
}

// Meant to be called before run, which replays or records only if the player or recorder was made
// here. The script is loaded whole, so an unreadable one fails before the first frame.
bool DesktopRunner::prepareInput(std::string* error)
{
    if (!m_options.replayPath.empty()) {
        std::vector<InputStep> steps;
        if (!loadInputScript(m_options.replayPath, &steps, error)) return false;
        engine::log("replay: %zu steps from %s", steps.size(), m_options.replayPath.c_str());
        m_player = std::make_unique<InputPlayer>(std::move(steps));
    }
    if (!m_options.recordPath.empty()) {
        m_recorder = std::make_unique<InputRecorder>(m_options.recordPath);
        if (!m_recorder->isOpen()) {
            *error = "cannot write " + m_options.recordPath;
            m_recorder.reset();
            return false;
        }
    }
    return true;
}

// Each pass polls events, plays scripted input, steps the director, then records, takes pictures
// and sleeps. Input comes before the director's step so that it belongs to the same frame.
int DesktopRunner::run(engine::GLView* view)
{
    engine::Director* director = engine::Director::getInstance();
    // Read once, so a change of the director's interval during the run doesn't alter the pacing.
    const auto shownInterval = std::chrono::duration<double>(director->getAnimationInterval());
    const auto hiddenInterval = std::chrono::duration<double>(kHiddenFrameInterval);
    int frames = 0;
    while (!director->isEnded() && !view->windowShouldClose()) {
        if (m_options.frameLimit > 0 && frames >= m_options.frameLimit) break;
        auto start = std::chrono::steady_clock::now();
        view->pollEvents();
        if (m_player) {
            // Comparing before and after logs the end of the script once, not on every later
            // frame. The frame number is one ahead because `frames` is raised further down.
            bool wasFinished = m_player->finished();
            m_player->advance(view);
            if (!wasFinished && m_player->finished()) engine::log("replay: done at frame %d", frames + 1);
        }
        // Nobody sees a minimised window: its frames draw nothing (the director skips the drawing)
        // and come slowly, while the updates, the network and the heart-beat go on.
        const bool shown = view->isShown();
        director->mainLoop();
        // Tried after every frame until the lobby is up, then not again.
        if (m_options.tutorial && !m_tutorialOpened) m_tutorialOpened = openTutorialInLobby();
        if (m_recorder) m_recorder->frameDone();
        ++frames;
        if (shown) maybeScreenshot(view, frames);
        const auto interval = shown ? shownInterval : hiddenInterval;
        auto spent = std::chrono::steady_clock::now() - start;
        // Sleeps only for what is left of the interval: a hidden frame that took 30 ms waits
        // another 70 ms. A frame that overran starts the next at once, and the lost time is not
        // made up.
        if (spent < interval) std::this_thread::sleep_for(interval - spent);
    }
    // Where the run ended, which need not be a new scene (a dialog over the login scene).
    if (!m_options.screenshotDir.empty() && !director->isEnded()) {
        std::string last = m_options.screenshotDir + "/last.png";
        if (view->saveFrameToPNG(last)) engine::log("screenshot %s (frame %d)", last.c_str(), frames);
    }
    return frames;
}
