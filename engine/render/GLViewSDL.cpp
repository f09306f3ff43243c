/*
 * Opens an SDL2 window with an OpenGL ES 2.0 context and turns SDL events into the engine's
 * touches, keys and close requests. Each poll drains the event queue, offering every event to the
 * text input first, and then retries fitting the window to the screen while that is still pending.
 * Window size changes lead to updateFrameSize, which sets the frame size in drawable pixels and
 * the ratios that mouse positions are multiplied by. The window has to exist before the context,
 * and the context before the first frame size is taken.
 */
#include "engine/render/GLViewSDL.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/WindowFit.h"
#include "engine/ui/SdlTextInput.h"

namespace engine {
namespace {

// The desktop keys the game listens to: arrows and W A S D to steer, 1 to 3 for the skill buttons.
KeyCode gameKey(SDL_Keycode key)
{
    // SDL keycodes follow the keyboard layout, so W A S D means the keys that type those letters,
    // wherever they sit. The number pad digits act like the top row, and None tells handleEvent to
    // ignore the key.
    switch (key) {
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_w:
        return KeyCode::W;
    case SDLK_a:
        return KeyCode::A;
    case SDLK_s:
        return KeyCode::S;
    case SDLK_d:
        return KeyCode::D;
    case SDLK_1:
    case SDLK_KP_1:
        return KeyCode::Digit1;
    case SDLK_2:
    case SDLK_KP_2:
        return KeyCode::Digit2;
    case SDLK_3:
    case SDLK_KP_3:
        return KeyCode::Digit3;
    default:
        return KeyCode::None;
    }
}

}  // namespace

GLViewSDL* GLViewSDL::create(const std::string& viewName, int width, int height)
{
    if (width <= 0 || height <= 0) {
        log("GLViewSDL: bad frame size %d x %d", width, height);
        return nullptr;
    }
    auto* view = new GLViewSDL(viewName);
    if (!view->initWindow(width, height)) {
        view->release();
        return nullptr;
    }
    // No frame size is set here, because initWindow has already taken it from the real drawable,
    // which can differ from the size asked for.
    view->autorelease();
    return view;
}

bool GLViewSDL::initWindow(int width, int height)
{
    // SDL counts subsystem starts, so this one needs exactly one matching quit. Once m_window is
    // set the destructor makes it; before that, the failing path must do so itself.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GLViewSDL: SDL video init failed: %s", SDL_GetError());
        return false;
    }
    GLContextAttrs a = getGLContextAttrs();
    // SDL reads these attributes when the window and context are created, so they must all be set
    // before SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Rect usable{0, 0, 0, 0};
    // An unknown usable area is kept as 0 x 0, which fitFrameOnScreen takes as no limit to fit
    // against.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    Size size = fitWindowInside(Size(width, height), Size(usable.w, usable.h));
    SDL_Window* window = SDL_CreateWindow(getViewName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(size.width), static_cast<int>(size.height),
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE);
    if (!window) {
        log("GLViewSDL: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    m_window = window;
    m_windowId = SDL_GetWindowID(window);
    m_requestedWidth = width;
    m_requestedHeight = height;
    m_usableX = usable.x;
    m_usableY = usable.y;
    m_usableWidth = usable.w;
    m_usableHeight = usable.h;
    // The window manager may not have added its frame yet, so the first try below can leave this
    // flag set, and pollEvents then tries again.
    m_fitPending = true;
    fitFrameOnScreen();
    SdlTextInput::install();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("GLViewSDL: no OpenGL ES 2.0 context: %s", SDL_GetError());
        // The window stays in m_window, and the destructor closes it when create releases the
        // view.
        return false;
    }
    m_context = context;
    SDL_GL_MakeCurrent(window, context);
    noteRendererLimits();
    // An interval of 1 makes each swap wait for the display's refresh. It applies to the current
    // context, so it follows SDL_GL_MakeCurrent.
    SDL_GL_SetSwapInterval(1);
    updateFrameSize();
    return true;
}

// Window coordinates and drawable pixels differ on high density screens. A 1280 x 720 window with
// a 2560 x 1440 drawable gives ratios of 2, so a click at (100, 50) becomes the frame position
// (200, 100).
void GLViewSDL::updateFrameSize()
{
    auto* window = static_cast<SDL_Window*>(m_window);
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    if (pw <= 0 || ph <= 0) {
        pw = w;
        ph = h;
    }
    // With no usable size the last ratios and frame size stay in force, which also avoids a
    // division by zero.
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0) return;
    m_pixelsPerPointX = static_cast<float>(pw) / static_cast<float>(w);
    m_pixelsPerPointY = static_cast<float>(ph) / static_cast<float>(h);
    // One resize can bring several window events; the director is told only when the pixel size
    // really changed.
    if (getFrameSize().width != pw || getFrameSize().height != ph)
        setFrameSize(static_cast<float>(pw), static_cast<float>(ph));
}

void GLViewSDL::setTitle(const std::string& title)
{
    if (m_window) SDL_SetWindowTitle(static_cast<SDL_Window*>(m_window), title.c_str());
}

bool GLViewSDL::isFullscreen() const
{
    return m_window && (SDL_GetWindowFlags(static_cast<SDL_Window*>(m_window)) & SDL_WINDOW_FULLSCREEN) != 0;
}

void GLViewSDL::toggleFullscreen()
{
    if (!m_window) return;
    auto* window = static_cast<SDL_Window*>(m_window);
    const bool leaving = isFullscreen();
    // The size must be read before the switch, since afterwards SDL reports the fullscreen size.
    // If fullscreen was entered by other means the saved width may still be 0, and then no size is
    // forced on leaving.
    if (!leaving) SDL_GetWindowSize(window, &m_windowedWidth, &m_windowedHeight);
    // Fullscreen at the desktop's own mode: no mode switch, the picture is letterboxed instead.
    if (SDL_SetWindowFullscreen(window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        log("GLViewSDL: cannot switch fullscreen: %s", SDL_GetError());
    } else if (leaving && m_windowedWidth > 0) {
        // Back to the window's own size, where the video driver does not restore it itself.
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w != m_windowedWidth || h != m_windowedHeight) SDL_SetWindowSize(window, m_windowedWidth, m_windowedHeight);
    }
    updateFrameSize();
}

GLViewSDL::~GLViewSDL()
{
    // The context goes before the window it was made for, and the video subsystem is quit last.
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(m_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void GLViewSDL::makeCurrent()
{
    if (m_context) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(m_window), static_cast<SDL_GLContext>(m_context));
    // The cache describes whichever context was current before.
    GLStateCache::invalidate();
}

void GLViewSDL::swapBuffers()
{
    if (m_window) SDL_GL_SwapWindow(static_cast<SDL_Window*>(m_window));
}

void GLViewSDL::pollEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) handleEvent(event);
    // Runs after the queue is drained, so the size and border values reflect the events just
    // handled.
    if (m_fitPending) fitFrameOnScreen();
}

void GLViewSDL::fitFrameOnScreen()
{
    // How many polls to wait for the window manager to tell the size of its frame.
    constexpr int kPollsForBorders = 120;
    auto* window = static_cast<SDL_Window*>(m_window);
    int top = 0, left = 0, bottom = 0, right = 0;
    const bool supported = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0;
    const bool known = supported && top + left + bottom + right > 0;
    // All-zero borders may mean that the frame is not there yet, so the fit is put off. The
    // counter goes up before the comparison: calls 1 to 119 return here and call 120 goes on with
    // what is known. Where borders cannot be queried, or the usable area is unknown, there is no
    // waiting.
    if (supported && !known && m_usableWidth > 0 && ++m_fitPolls < kPollsForBorders) return;
    m_fitPending = false;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (known && m_usableWidth > 0 && !isFullscreen()) {
        // The title bar and borders must fit too, so that the close button stays on the screen.
        Size area(m_usableWidth - left - right, m_usableHeight - top - bottom);
        Size inner = fitWindowInside(Size(w, h), area);
        if (inner != Size(w, h) || h + top + bottom > m_usableHeight) {
            w = static_cast<int>(inner.width);
            h = static_cast<int>(inner.height);
            SDL_SetWindowSize(window, w, h);
            // SDL places the window's inner area, so the left and top borders are added. With a
            // usable width of 1920 from x 0, borders of 2 on each side and w at 1600, the area is
            // 1916 wide and x is 0 + 2 + 158 = 160.
            SDL_SetWindowPosition(window, m_usableX + left + (static_cast<int>(area.width) - w) / 2, m_usableY + top);
            // The first call comes from initWindow before there is a context; the frame size is
            // then taken at the end of initWindow instead.
            if (m_context) updateFrameSize();
        }
    }
    // Reached once per window, as m_fitPending is cleared by now. It compares with the original
    // request, so it also reports a shrink made before the window was opened.
    if (w != m_requestedWidth || h != m_requestedHeight) {
        log("GLViewSDL: a %d x %d window does not fit the screen's usable area (%d x %d); opened at %d x %d",
            m_requestedWidth, m_requestedHeight, m_usableWidth, m_usableHeight, w, h);
    }
}

void GLViewSDL::mouseTouch(EventTouch::EventCode code, int x, int y)
{
    // The mouse reports window coordinates; the frame is in drawable pixels.
    handleTouch(code, 0, static_cast<float>(x) * m_pixelsPerPointX, static_cast<float>(y) * m_pixelsPerPointY);
}

void GLViewSDL::handleWindowEvent(const SDL_Event& event)
{
    // SDL has one event queue for all windows, so events of other windows are dropped here.
    if (event.window.windowID != m_windowId) return;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE:
        m_shouldClose = true;
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        updateFrameSize();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        m_shown = false;
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        m_shown = true;
        // The size may have changed while the window was not shown, so it is read again.
        updateFrameSize();
        break;
    default:
        break;
    }
}

void GLViewSDL::handleEvent(const SDL_Event& event)
{
    // An edit box with the focus takes typed text, delete and return first.
    if (SdlTextInput::handleEvent(event)) return;
    switch (event.type) {
    case SDL_QUIT:
        m_shouldClose = true;
        break;
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_MOUSEBUTTONDOWN:
        // SDL can also send mouse events made from finger touches, marked with SDL_TOUCH_MOUSEID;
        // they are left out in all three mouse cases.
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
        m_mouseDown = true;
        mouseTouch(EventTouch::EventCode::Began, event.button.x, event.button.y);
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only between a left press and its release, so a Moved touch always follows
        // a Began.
        if (!m_mouseDown || event.motion.which == SDL_TOUCH_MOUSEID) break;
        mouseTouch(EventTouch::EventCode::Moved, event.motion.x, event.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        // A release whose press was not seen here, for example one taken by the text input, sends
        // no Ended.
        if (event.button.button != SDL_BUTTON_LEFT || !m_mouseDown || event.button.which == SDL_TOUCH_MOUSEID) break;
        m_mouseDown = false;
        mouseTouch(EventTouch::EventCode::Ended, event.button.x, event.button.y);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_F11) {
            // Repeats are ignored, or holding F11 would flip the window back and forth.
            if (event.type == SDL_KEYDOWN && !event.key.repeat) toggleFullscreen();
        } else if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
            // Backspace gets this far only when the text input did not take it, so deleting text
            // does not also go back.
            if (event.type == SDL_KEYDOWN && event.key.repeat) break;
            handleKey(KeyCode::Back, event.type == SDL_KEYDOWN);
        } else if (KeyCode game = gameKey(key); game != KeyCode::None) {
            // Held keys repeat in SDL; the game wants one press and one release.
            if (event.type == SDL_KEYDOWN && event.key.repeat) break;
            handleKey(game, event.type == SDL_KEYDOWN);
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace engine
