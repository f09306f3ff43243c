// The GL view: the surface the engine draws to and the source of touches and keys. Its frame
// size goes to the director, which owns the design resolution and the viewport; the view's
// scale and viewport calls read them from there. Implementations: GLViewSDL (a desktop
// window) and GLViewOffscreen (EGL surfaceless, for tests and runs without a display).
#pragma once

#include <string>

#include "engine/base/Director.h"
#include "engine/base/Geometry.h"
#include "engine/base/View.h"
#include "engine/input/Event.h"

namespace engine {

// Bits of the default framebuffer; read by the implementations when they create the context.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class GLView : public View {
public:
    ~GLView() override = default;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // True once a context is current and drawing can start.
    virtual bool isOpenGLReady() const = 0;
    virtual void makeCurrent() = 0;
    // Shows the finished frame (a window) or finishes it (offscreen).
    virtual void swapBuffers() = 0;
    // Turns pending platform events into touches and keys for the director's event dispatcher;
    // a close request sets windowShouldClose.
    virtual void pollEvents() = 0;
    // Asks the view to close: the main loop ends at the next check.
    void end() override { m_shouldClose = true; }
    bool windowShouldClose() const { return m_shouldClose; }

    const std::string& getViewName() const { return m_viewName; }

    // Frame size in pixels; setting it tells the director.
    const Size& getFrameSize() const { return m_frameSize; }
    void setFrameSize(float width, float height);

    // Forwards to the director (the show-all policy).
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const;
    // Pixels per design point, and the viewport rectangle in frame pixels (origin bottom left).
    float getScaleX() const;
    float getScaleY() const;
    Rect getViewPortRect() const;

    // GL viewport and scissor box from a rectangle in design points.
    void setViewPortInPoints(float x, float y, float w, float h) const;
    void setScissorInPoints(float x, float y, float w, float h) const;

    // Reads the current frame back and writes it to a PNG file (opaque RGB). False and a log
    // line on failure.
    bool saveFrameToPNG(const std::string& path) const;

    // Feeds input as a window would deliver it (frame pixels, origin top left): tests and replays.
    void injectTouch(EventTouch::EventCode code, int id, float px, float py) const { handleTouch(code, id, px, py); }
    void injectKey(KeyCode key, bool pressed) const { handleKey(key, pressed); }

protected:
    explicit GLView(std::string viewName) : m_viewName(std::move(viewName)) {}

    // Called by implementations once their context is current: tells the picture decoder the
    // largest texture this renderer takes, so larger pictures are refused before they are decoded.
    static void noteRendererLimits();

    // Called by implementations with frame pixel positions (origin top left, as windows give them).
    void handleTouch(EventTouch::EventCode code, int id, float px, float py) const;
    void handleKey(KeyCode key, bool pressed) const;

    bool m_shouldClose = false;

private:
    std::string m_viewName;
    Size m_frameSize;
};

}  // namespace engine
