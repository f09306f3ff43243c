/*
 * Renders without a window by creating an OpenGL ES 2.0 context on a surfaceless EGL display and
 * giving it a pbuffer to draw into. Setup goes from display to config, context and pbuffer, then
 * makes them current, and each handle is stored in its member as soon as it exists. That lets a
 * failed setup leave its cleanup to the destructor, which releases just the handles that were
 * stored. Making the view current again also drops the cached GL state.
 */
#include "engine/render/GLViewOffscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "engine/Log.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/GLStateCache.h"

namespace engine {

GLViewOffscreen* GLViewOffscreen::create(const std::string& viewName, int width, int height)
{
    if (width <= 0 || height <= 0) {
        log("GLViewOffscreen: bad frame size %d x %d", width, height);
        return nullptr;
    }
    auto* view = new GLViewOffscreen(viewName);
    if (!view->initContext(width, height)) {
        view->release();
        return nullptr;
    }
    // The frame size is passed on only after the context works, so a failed creation leaves the
    // director's size as it was.
    view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    view->autorelease();
    return view;
}

bool GLViewOffscreen::initContext(int width, int height)
{
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = EGL_NO_DISPLAY;
    // The lookup gives null where the entry point is unknown; the display then stays
    // EGL_NO_DISPLAY, and the one check below covers both cases.
    if (getPlatformDisplay) display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        log("GLViewOffscreen: no surfaceless EGL display (0x%04X)", eglGetError());
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        log("GLViewOffscreen: eglInitialize failed (0x%04X)", eglGetError());
        return false;
    }
    // Stored only once eglInitialize has succeeded: the destructor reads a null display as nothing
    // to undo.
    m_display = display;
    eglBindAPI(EGL_OPENGL_ES_API);

    GLContextAttrs a = getGLContextAttrs();
    // The bit sizes are minimums, so EGL may choose a config with more bits than were asked for.
    const EGLint configAttrs[] = {
        EGL_RED_SIZE,        a.redBits,          EGL_GREEN_SIZE,   a.greenBits,     EGL_BLUE_SIZE,    a.blueBits,
        EGL_ALPHA_SIZE,      a.alphaBits,        EGL_DEPTH_SIZE,   a.depthBits,     EGL_STENCIL_SIZE, a.stencilBits,
        EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // The call can succeed and still match nothing, hence the separate test of the count.
    if (!eglChooseConfig(display, configAttrs, &config, 1, &count) || count < 1) {
        log("GLViewOffscreen: no EGL config with RGBA %d%d%d%d depth %d stencil %d", a.redBits, a.greenBits, a.blueBits,
            a.alphaBits, a.depthBits, a.stencilBits);
        return false;
    }
    const EGLint contextAttrs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttrs);
    if (context == EGL_NO_CONTEXT) {
        log("GLViewOffscreen: eglCreateContext failed (0x%04X)", eglGetError());
        return false;
    }
    m_context = context;
    const EGLint surfaceAttrs[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttrs);
    if (surface == EGL_NO_SURFACE) {
        log("GLViewOffscreen: eglCreatePbufferSurface failed (0x%04X)", eglGetError());
        return false;
    }
    m_surface = surface;
    if (!eglMakeCurrent(display, surface, surface, context)) {
        log("GLViewOffscreen: eglMakeCurrent failed (0x%04X)", eglGetError());
        return false;
    }
    // Comes after eglMakeCurrent because GL limits can be read only from a current context.
    noteRendererLimits();
    return true;
}

GLViewOffscreen::~GLViewOffscreen()
{
    if (!m_display) return;
    // EGL merely marks a context for deletion while it is current, so it is unbound before the two
    // destroy calls.
    eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (m_surface) eglDestroySurface(m_display, m_surface);
    if (m_context) eglDestroyContext(m_display, m_context);
    // The display is shared by every view of the process; terminating it would pull the
    // context from under a later view, so it stays initialised.
}

void GLViewOffscreen::makeCurrent()
{
    if (m_context) eglMakeCurrent(m_display, m_surface, m_surface, m_context);
    // The cache describes whichever context was current before.
    GLStateCache::invalidate();
}

void GLViewOffscreen::swapBuffers()
{
    // A pbuffer has nothing to show; finishing keeps read-backs and timings honest.
    glFinish();
}

}  // namespace engine
