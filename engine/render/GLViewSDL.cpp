#include "engine/render/GLViewSDL.h"

#include <SDL.h>

#include "engine/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/ui/SdlTextInput.h"

namespace engine {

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
    view->autorelease();
    return view;
}

bool GLViewSDL::initWindow(int width, int height)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("GLViewSDL: SDL video init failed: %s", SDL_GetError());
        return false;
    }
    GLContextAttrs a = getGLContextAttrs();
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
    SDL_Window* window = SDL_CreateWindow(getViewName().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!window) {
        log("GLViewSDL: cannot open a window: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    m_window = window;
    m_windowId = SDL_GetWindowID(window);
    SdlTextInput::install();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("GLViewSDL: no OpenGL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    m_context = context;
    SDL_GL_MakeCurrent(window, context);
    noteRendererLimits();
    SDL_GL_SetSwapInterval(1);
    int w = width, h = height;
    SDL_GL_GetDrawableSize(window, &w, &h);
    setFrameSize(static_cast<float>(w), static_cast<float>(h));
    return true;
}

GLViewSDL::~GLViewSDL()
{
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
        if (event.window.windowID == m_windowId && event.window.event == SDL_WINDOWEVENT_CLOSE) m_shouldClose = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button != SDL_BUTTON_LEFT || event.button.which == SDL_TOUCH_MOUSEID) break;
        m_mouseDown = true;
        handleTouch(EventTouch::EventCode::Began, 0, static_cast<float>(event.button.x),
                    static_cast<float>(event.button.y));
        break;
    case SDL_MOUSEMOTION:
        if (!m_mouseDown || event.motion.which == SDL_TOUCH_MOUSEID) break;
        handleTouch(EventTouch::EventCode::Moved, 0, static_cast<float>(event.motion.x),
                    static_cast<float>(event.motion.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button != SDL_BUTTON_LEFT || !m_mouseDown || event.button.which == SDL_TOUCH_MOUSEID) break;
        m_mouseDown = false;
        handleTouch(EventTouch::EventCode::Ended, 0, static_cast<float>(event.button.x),
                    static_cast<float>(event.button.y));
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Keycode key = event.key.keysym.sym;
        if (key == SDLK_ESCAPE || key == SDLK_BACKSPACE || key == SDLK_AC_BACK) {
            if (event.type == SDL_KEYDOWN && event.key.repeat) break;
            handleKey(KeyCode::Back, event.type == SDL_KEYDOWN);
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace engine
