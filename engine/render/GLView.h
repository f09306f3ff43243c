// The GL view: the surface the engine draws to, its frame size against the design size,
// and the source of touches and keys. Implementations: GLViewSDL (a desktop window) and
// GLViewOffscreen (EGL surfaceless, for tests and runs without a display).
#pragma once

#include <functional>
#include <string>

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

enum class ResolutionPolicy {
    EXACT_FIT,  // the design area fills the frame, stretched per axis
    SHOW_ALL,   // the whole design area visible, one scale, letterboxed
};

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Code of the back key (Escape and Backspace on a desktop).
constexpr int kKeyCodeBack = 6;

struct ViewRect {
    float x = 0, y = 0, width = 0, height = 0;
};

class GLView {
public:
    // Touch positions are in design points, origin at the bottom left.
    using TouchHandler = std::function<void(TouchPhase phase, int id, float x, float y)>;
    using KeyHandler = std::function<void(int keyCode, bool pressed)>;

    virtual ~GLView() = default;
    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // True once a context is current and drawing can start.
    virtual bool isOpenGLReady() const = 0;
    virtual void makeCurrent() = 0;
    // Shows the finished frame (a window) or finishes it (offscreen).
    virtual void swapBuffers() = 0;
    // Turns pending platform events into touches and keys; a close request sets windowShouldClose.
    virtual void pollEvents() = 0;
    // Asks the view to close: the main loop ends at the next check.
    virtual void end() { m_shouldClose = true; }
    bool windowShouldClose() const { return m_shouldClose; }

    const std::string& getViewName() const { return m_viewName; }

    // Frame size in pixels; setting it recomputes the viewport.
    float getFrameWidth() const { return m_frameWidth; }
    float getFrameHeight() const { return m_frameHeight; }
    virtual void setFrameSize(float width, float height);

    // The coordinate space nodes live in. Without a call the design size equals the frame size.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    float getDesignWidth() const { return m_designWidth; }
    float getDesignHeight() const { return m_designHeight; }
    ResolutionPolicy getResolutionPolicy() const { return m_policy; }

    // Pixels per design point, and the viewport rectangle in frame pixels.
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    const ViewRect& getViewPortRect() const { return m_viewport; }

    // GL viewport and scissor from a rectangle in design points.
    void setViewPortInPoints(float x, float y, float w, float h) const;
    void setScissorInPoints(float x, float y, float w, float h) const;

    // Frame pixel (origin top left, as windows report) to design point (origin bottom left).
    void frameToDesign(float px, float py, float* x, float* y) const;

    void setTouchHandler(TouchHandler handler) { m_touchHandler = std::move(handler); }
    void setKeyHandler(KeyHandler handler) { m_keyHandler = std::move(handler); }

    // Reads the current frame back and writes it to a PNG file. False (and a log line) on failure.
    bool saveFrameToPNG(const std::string& path) const;

protected:
    explicit GLView(std::string viewName) : m_viewName(std::move(viewName)) {}

    // Called by implementations with frame pixel positions (origin top left).
    void handleTouch(TouchPhase phase, int id, float px, float py);
    void handleKey(int keyCode, bool pressed);

    bool m_shouldClose = false;

private:
    void updateDesignResolution();

    std::string m_viewName;
    float m_frameWidth = 0, m_frameHeight = 0;
    float m_designWidth = 0, m_designHeight = 0;
    bool m_designSet = false;
    ResolutionPolicy m_policy = ResolutionPolicy::SHOW_ALL;
    float m_scaleX = 1, m_scaleY = 1;
    ViewRect m_viewport;
    TouchHandler m_touchHandler;
    KeyHandler m_keyHandler;
};

}  // namespace engine
