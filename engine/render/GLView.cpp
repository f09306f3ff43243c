#include "engine/render/GLView.h"

#include <algorithm>
#include <vector>

#include "engine/Log.h"
#include "engine/render/GLError.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/Image.h"

namespace engine {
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
    m_frameWidth = width;
    m_frameHeight = height;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0) {
        log("GLView: ignoring design resolution %.1f x %.1f", width, height);
        return;
    }
    m_designWidth = width;
    m_designHeight = height;
    m_designSet = true;
    m_policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution()
{
    if (!m_designSet) {
        m_designWidth = m_frameWidth;
        m_designHeight = m_frameHeight;
    }
    if (m_designWidth <= 0 || m_designHeight <= 0 || m_frameWidth <= 0 || m_frameHeight <= 0) {
        m_scaleX = m_scaleY = 1;
        m_viewport = ViewRect{0, 0, m_frameWidth, m_frameHeight};
        return;
    }
    m_scaleX = m_frameWidth / m_designWidth;
    m_scaleY = m_frameHeight / m_designHeight;
    if (m_policy == ResolutionPolicy::SHOW_ALL) m_scaleX = m_scaleY = std::min(m_scaleX, m_scaleY);
    float w = m_designWidth * m_scaleX;
    float h = m_designHeight * m_scaleY;
    m_viewport = ViewRect{(m_frameWidth - w) / 2, (m_frameHeight - h) / 2, w, h};
}

void GLView::setViewPortInPoints(float x, float y, float w, float h) const
{
    glViewport(static_cast<GLint>(x * m_scaleX + m_viewport.x), static_cast<GLint>(y * m_scaleY + m_viewport.y),
               static_cast<GLsizei>(w * m_scaleX), static_cast<GLsizei>(h * m_scaleY));
}

void GLView::setScissorInPoints(float x, float y, float w, float h) const
{
    glScissor(static_cast<GLint>(x * m_scaleX + m_viewport.x), static_cast<GLint>(y * m_scaleY + m_viewport.y),
              static_cast<GLsizei>(w * m_scaleX), static_cast<GLsizei>(h * m_scaleY));
}

void GLView::frameToDesign(float px, float py, float* x, float* y) const
{
    *x = (px - m_viewport.x) / m_scaleX;
    *y = (m_frameHeight - py - m_viewport.y) / m_scaleY;
}

void GLView::handleTouch(TouchPhase phase, int id, float px, float py)
{
    if (!m_touchHandler) return;
    float x, y;
    frameToDesign(px, py, &x, &y);
    m_touchHandler(phase, id, x, y);
}

void GLView::handleKey(int keyCode, bool pressed)
{
    if (m_keyHandler) m_keyHandler(keyCode, pressed);
}

bool GLView::saveFrameToPNG(const std::string& path) const
{
    int w = static_cast<int>(m_frameWidth);
    int h = static_cast<int>(m_frameHeight);
    if (w <= 0 || h <= 0) {
        log("GLView: no frame to save to %s", path.c_str());
        return false;
    }
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    ENGINE_CHECK_GL_ERROR();
    // GL rows run bottom-up; PNG rows top-down.
    size_t stride = static_cast<size_t>(w) * 4;
    for (int row = 0; row < h / 2; ++row) {
        std::swap_ranges(pixels.begin() + row * stride, pixels.begin() + (row + 1) * stride,
                         pixels.begin() + (h - 1 - row) * stride);
    }
    return Image::savePNG(path, pixels.data(), w, h, false);
}

}  // namespace engine
