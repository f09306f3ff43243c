// A GL view in an SDL2 desktop window with an OpenGL ES 2.0 context. The mouse acts as one
// finger (touch id 0); Escape and Backspace give the back key; closing the window ends the loop.
#pragma once

#include "engine/render/GLView.h"

union SDL_Event;

namespace engine {

class GLViewSDL : public GLView {
public:
    // Opens a window of the given frame size with the current GLContextAttrs and sets the frame
    // size. Autoreleased; null (and a log line) when SDL has no video device or no ES 2.0 context.
    static GLViewSDL* create(const std::string& viewName, int width, int height);
    ~GLViewSDL() override;

    bool isOpenGLReady() const override { return m_context != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override;

    // Translates one SDL event; pollEvents feeds every pending event through here.
    void handleEvent(const SDL_Event& event);

private:
    explicit GLViewSDL(const std::string& viewName) : GLView(viewName) {}
    bool initWindow(int width, int height);

    void* m_window = nullptr;
    void* m_context = nullptr;
    unsigned m_windowId = 0;
    bool m_mouseDown = false;
};

}  // namespace engine
