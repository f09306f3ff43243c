/*
 * Links the platform window to the engine: frame and design sizes go to the Director, which
 * computes the scale and viewport read back here. Input arrives in frame pixels and is passed on
 * to the event dispatcher. Viewport and scissor boxes go the other way, from design points to
 * frame pixels. The frame size is also kept here, for saving screenshots.
 */
#include "engine/render/GLView.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/InputObserver.h"
#include "engine/render/GLError.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/Image.h"

namespace engine {

void GLView::noteRendererLimits()
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A query that yields nothing leaves maxSize at 0, and the image limit then stays as it was.
    if (maxSize > 0) Image::setMaxTextureSize(maxSize);
}
namespace {

GLContextAttrs& contextAttrs()
{
    static GLContextAttrs attrs;
    return attrs;
}

}  // namespace

void GLView::setGLContextAttrs(const GLContextAttrs& attrs)
{
    contextAttrs() = attrs;
}

GLContextAttrs GLView::getGLContextAttrs()
{
    return contextAttrs();
}

void GLView::setFrameSize(float width, float height)
{
    m_frameSize = Size(width, height);
    Director::getInstance()->setFrameSize(m_frameSize);
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    Director::getInstance()->setDesignResolutionSize(width, height, policy);
}

Size GLView::getDesignResolutionSize() const
{
    return Director::getInstance()->getWinSize();
}

float GLView::getScaleX() const
{
    return Director::getInstance()->getScaleX();
}

float GLView::getScaleY() const
{
    return Director::getInstance()->getScaleY();
}

Rect GLView::getViewPortRect() const
{
    return Director::getInstance()->getViewport();
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) const
{
    Rect vp = getViewPortRect();
    float sx = getScaleX(), sy = getScaleY();
    // Position is scaled and shifted by the viewport's origin, size only scaled. With scale 2 and
    // origin (0, 60), the point (10, 20) lands at (20, 100) and a width of 50 becomes 100.
    // Fractions are cut off.
    glViewport(static_cast<GLint>(x * sx + vp.origin.x), static_cast<GLint>(y * sy + vp.origin.y),
               static_cast<GLsizei>(w * sx), static_cast<GLsizei>(h * sy));
}

void GLView::setScissorInPoints(float x, float y, float w, float h) const
{
    Rect vp = getViewPortRect();
    float sx = getScaleX(), sy = getScaleY();
    glScissor(static_cast<GLint>(x * sx + vp.origin.x), static_cast<GLint>(y * sy + vp.origin.y),
              static_cast<GLsizei>(w * sx), static_cast<GLsizei>(h * sy));
}

void GLView::handleTouch(EventTouch::EventCode code, int id, float px, float py) const
{
    // The observer is told first and gets raw frame pixels; the dispatcher gets the same touch in
    // design coordinates.
    if (InputObserver* observer = InputObserver::get()) observer->onTouch(code, id, px, py);
    Director* d = Director::getInstance();
    d->getEventDispatcher()->handleTouch(code, id, d->convertFrameToDesign(Vec2(px, py)));
}

void GLView::handleKey(KeyCode key, bool pressed) const
{
    if (InputObserver* observer = InputObserver::get()) observer->onKey(key, pressed);
    Director::getInstance()->getEventDispatcher()->handleKey(key, pressed);
}

bool GLView::saveFrameToPNG(const std::string& path) const
{
    int w = static_cast<int>(m_frameSize.width);
    int h = static_cast<int>(m_frameSize.height);
    if (w <= 0 || h <= 0) {
        log("GLView: no frame to save to %s", path.c_str());
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    // Alignment 1 stops GL padding the rows, so each is exactly w * 4 bytes, as the flip below
    // assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reads whatever framebuffer is bound at the time of the call, so the frame must already be
    // drawn.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ENGINE_CHECK_GL_ERROR();
    // GL rows run bottom-up; PNG rows top-down.
    size_t stride = static_cast<size_t>(w) * 4;
    // Swaps each row with its mirror and stops halfway, since going on would undo the flip. With h
    // = 5, rows 0 and 4 then 1 and 3 trade places, and row 2 stays.
    for (int row = 0; row < h / 2; ++row) {
        std::swap_ranges(pixels.begin() + row * stride, pixels.begin() + (row + 1) * stride,
                         pixels.begin() + (h - 1 - row) * stride);
    }
    return Image::savePNG(path, pixels.data(), w, h, false);
}

}  // namespace engine
