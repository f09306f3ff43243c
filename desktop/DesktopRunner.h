// Runs the frame loop of the desktop program on a window or offscreen view, writing a PNG of each
// new scene when asked.
#pragma once

#include "desktop/DesktopOptions.h"
#include "desktop/InputPlayer.h"
#include "desktop/InputRecorder.h"

#include <memory>

namespace engine {
class GLView;
}

class DesktopRunner {
public:
    // Seconds between frames while the window is minimised or hidden.
    static constexpr double kHiddenFrameInterval = 0.1;

    explicit DesktopRunner(const DesktopOptions& options) : m_options(options) {}

    // A window unless headless or no display is available, else an offscreen view; null when neither
    // can be made. The view is handed to the director and the renderer is installed.
    engine::GLView* createView();
    // Opens the --record file or reads the --replay script; false with `error` set when that fails.
    bool prepareInput(std::string* error);
    // Frames until the application quits, the window closes or the frame limit is reached; returns
    // the number of frames run. While the view is not shown, frames come every kHiddenFrameInterval.
    int run(engine::GLView* view);

private:
    void maybeScreenshot(engine::GLView* view, int frame);

    DesktopOptions m_options;
    std::unique_ptr<InputPlayer> m_player;
    std::unique_ptr<InputRecorder> m_recorder;
    const void* m_lastScene = nullptr;
    int m_sceneFrames = 0;
    int m_shots = 0;
    bool m_tutorialOpened = false;
};
