// A GL view without a window: an OpenGL ES 2.0 context on Mesa's EGL surfaceless platform,
// drawing into a pbuffer of the frame size. Used by tests, screenshots and headless runs.
#pragma once

#include <memory>

#include "engine/render/GLView.h"

namespace engine {

class GLViewOffscreen : public GLView {
public:
    // Creates the context with the current GLContextAttrs and makes it current.
    // Null (and a log line) when no EGL display or context can be had.
    static std::unique_ptr<GLViewOffscreen> create(const std::string& viewName, int width, int height);
    ~GLViewOffscreen() override;

    bool isOpenGLReady() const override { return m_context != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override {}

    // Lets tests feed input as a window would deliver it (frame pixels, origin top left).
    void injectTouch(TouchPhase phase, int id, float px, float py) { handleTouch(phase, id, px, py); }
    void injectKey(int keyCode, bool pressed) { handleKey(keyCode, pressed); }

private:
    explicit GLViewOffscreen(const std::string& viewName) : GLView(viewName) {}
    bool initContext(int width, int height);

    void* m_display = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
};

}  // namespace engine
