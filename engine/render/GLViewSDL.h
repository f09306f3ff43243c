// A GL view in an SDL2 desktop window with an OpenGL ES 2.0 context. The mouse acts as one
// finger (touch id 0); Escape and Backspace give the back key; closing the window ends the loop.
// The window can be resized, maximised and made fullscreen (F11 or the window manager): each new
// size becomes the frame size, so the director letterboxes the design area (show-all) and maps
// touches through the same viewport, without the scene being laid out again. Minimised or hidden,
// the view is not shown and frames draw nothing.
#pragma once

#include "engine/render/GLView.h"

union SDL_Event;

namespace engine {

class GLViewSDL : public GLView {
public:
    // Opens a window of the given frame size with the current GLContextAttrs and sets the frame
    // size; a size larger than the screen's usable area is shrunk to fit (shape kept) with one log
    // line. Autoreleased; null (and a log line) when SDL has no video device or no ES 2.0 context.
    static GLViewSDL* create(const std::string& viewName, int width, int height);
    ~GLViewSDL() override;

    bool isOpenGLReady() const override { return m_context != nullptr; }
    void makeCurrent() override;
    void swapBuffers() override;
    void pollEvents() override;
    bool isShown() const override { return m_shown; }

    // The window's title bar text (the view name until set).
    void setTitle(const std::string& title);
    // Switches between a window and fullscreen on the current display (what F11 does).
    void toggleFullscreen();
    bool isFullscreen() const;

    // Translates one SDL event; pollEvents feeds every pending event through here.
    void handleEvent(const SDL_Event& event);

private:
    explicit GLViewSDL(const std::string& viewName) : GLView(viewName) {}
    bool initWindow(int width, int height);
    // Takes the drawable size as the frame size and the ratio of drawable pixels to the window
    // coordinates the mouse reports in.
    void updateFrameSize();
    void handleWindowEvent(const SDL_Event& event);
    // Shrinks the window so that it and the window manager's frame fit the usable area, once the
    // frame's size is known (or known never to come), and logs one line when the size asked for
    // was not kept.
    void fitFrameOnScreen();
    void mouseTouch(EventTouch::EventCode code, int x, int y);

    void* m_window = nullptr;
    void* m_context = nullptr;
    unsigned m_windowId = 0;
    bool m_mouseDown = false;
    bool m_shown = true;
    float m_pixelsPerPointX = 1.0f;
    float m_pixelsPerPointY = 1.0f;
    int m_windowedWidth = 0;  // the size before fullscreen
    int m_windowedHeight = 0;
    int m_requestedWidth = 0;  // the size asked for
    int m_requestedHeight = 0;
    int m_usableX = 0;  // the screen's usable area; 0 x 0 when unknown
    int m_usableY = 0;
    int m_usableWidth = 0;
    int m_usableHeight = 0;
    bool m_fitPending = false;
    int m_fitPolls = 0;
};

}  // namespace engine
