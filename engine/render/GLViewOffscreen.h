// A GL view without a window: an OpenGL ES 2.0 context on Mesa's EGL surfaceless platform,
// drawing into a pbuffer of the frame size. Used by tests, screenshots and headless runs.
#pragma once

#include "engine/render/GLView.h"

namespace engine {

class GLViewOffscreen : public GLView {
public:
    // Creates the context with the current GLContextAttrs, makes it current and sets the frame
    // size. Autoreleased; null (and a log line) when no EGL display or context can be had.
    static GLViewOffscreen* create(const std::string& viewName, int width, int height);
    ~GLViewOffscreen() override;

    bool isOpenGLReady() const override { return m_context != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override {}

private:
    explicit GLViewOffscreen(const std::string& viewName) : GLView(viewName) {}
    bool initContext(int width, int height);

    void* m_display = nullptr;
    void* m_context = nullptr;
    void* m_surface = nullptr;
};

}  // namespace engine
