/*
 * Redirects part of a frame into a texture by queueing commands instead of drawing at once.
 * begin() puts a group in the current queue and makes the group's own queue current; end() closes
 * it again. Two callbacks sorted to the ends of that queue switch framebuffer, viewport and
 * projection and restore them while the renderer draws. So begin() and end() must be paired, and
 * the object must live until the frame is drawn. A sprite visited with the node shows the texture,
 * and readPixels() copies it out.
 */
#include "engine/render/RenderTexture.h"

#include <cfloat>
#include <cstring>

#include "engine/Log.h"
#include "engine/render/GLError.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format, bool depthStencil)
{
    return createAutoreleased<RenderTexture>(width, height, format, depthStencil);
}

RenderTexture::~RenderTexture()
{
    if (m_sprite) m_sprite->release();
    if (m_texture) m_texture->release();
    if (m_depthStencil) glDeleteRenderbuffers(1, &m_depthStencil);
    if (m_stencilOnly) glDeleteRenderbuffers(1, &m_stencilOnly);
    if (m_fbo) glDeleteFramebuffers(1, &m_fbo);
}

bool RenderTexture::init(int width, int height, Texture2D::PixelFormat format, bool depthStencil)
{
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        log("RenderTexture: bad size %d x %d", width, height);
        return false;
    }
    m_width = width;
    m_height = height;
    // Transparent to start with, as an empty target should be.
    std::vector<uint8_t> zeros(static_cast<size_t>(width) * height * 4, 0);
    m_texture = new Texture2D();
    if (!m_texture->initWithData(zeros.data(), format, width, height, true)) return false;

    // The bindings are saved and put back because a target can be created while another
    // framebuffer is in use.
    GLint oldFbo = 0, oldRbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &oldRbo);
    glGenFramebuffers(1, &m_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture->getName(), 0);
    if (depthStencil) {
        glGenRenderbuffers(1, &m_depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, m_depthStencil);
        const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
        // With the extension one renderbuffer serves both attachments and m_stencilOnly stays 0;
        // without it depth and stencil each need their own.
        if (ext && std::strstr(ext, "GL_OES_packed_depth_stencil")) {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
        } else {
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depthStencil);
            glGenRenderbuffers(1, &m_stencilOnly);
            glBindRenderbuffer(GL_RENDERBUFFER, m_stencilOnly);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_stencilOnly);
        }
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Restored before the status is looked at, so the failure return leaves the caller's bindings
    // in place as well.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
    glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(oldRbo));
    ENGINE_CHECK_GL_ERROR();
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("RenderTexture: framebuffer incomplete (0x%04X)", status);
        return false;
    }
    m_sprite = Sprite::createWithTexture(m_texture);
    // The sprite comes back autoreleased; this reference keeps it until the destructor releases
    // it.
    m_sprite->retain();
    m_sprite->setFlippedY(true);  // framebuffer rows run bottom-up
    // Set after the sprite has its texture, because Sprite::setTexture() picks a blend function
    // itself.
    m_sprite->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

void RenderTexture::begin()
{
    Renderer* renderer = Renderer::getInstance();
    m_group.init(getGlobalZOrder());
    // The group must be queued before its queue is pushed, or it would land inside itself and not
    // in the parent queue.
    renderer->addCommand(&m_group);
    renderer->pushGroup(m_group.getRenderQueueId());
    // First and last in the group whatever the global z of what is drawn between.
    m_beginCommand.init(-FLT_MAX);
    m_beginCommand.func = [this] { onBegin(); };
    renderer->addCommand(&m_beginCommand);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a)
{
    begin();
    m_clearColor[0] = r;
    m_clearColor[1] = g;
    m_clearColor[2] = b;
    m_clearColor[3] = a;
    // Same z as the begin command but added after it; the stable sort keeps that order, so the
    // clear runs once this framebuffer is bound.
    m_clearCommand.init(-FLT_MAX);
    m_clearCommand.func = [this] { onClear(); };
    Renderer::getInstance()->addCommand(&m_clearCommand);
}

void RenderTexture::end()
{
    Renderer* renderer = Renderer::getInstance();
    m_endCommand.init(FLT_MAX);
    m_endCommand.func = [this] { onEnd(); };
    // Queued before popGroup(), so that it lands in the group's queue and not in the parent's.
    renderer->addCommand(&m_endCommand);
    renderer->popGroup();
}

void RenderTexture::clear(float r, float g, float b, float a)
{
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::onBegin()
{
    // Begun again in the same frame: the group then holds every begin before every end (they sort
    // first and last), so only the outermost pair switches; an inner one would take this target's own
    // framebuffer for the screen's and draw the rest of the frame into the texture.
    if (m_beginDepth++ > 0) return;
    // Read while the frame is drawn, not in begin(): only now is it known which target surrounds
    // this one, for example when one render texture is filled inside another.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &m_oldFbo);
    glGetIntegerv(GL_VIEWPORT, m_oldViewport);
    m_oldProjection = GLStateCache::getProjection();
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    glViewport(0, 0, m_width, m_height);
    Renderer::setProjectionForSize(static_cast<float>(m_width), static_cast<float>(m_height));
}

void RenderTexture::onClear()
{
    glClearColor(m_clearColor[0], m_clearColor[1], m_clearColor[2], m_clearColor[3]);
    glClearStencil(0);
    // glClear obeys the write masks, so a mask left closed by earlier drawing would keep old
    // stencil or depth values.
    glStencilMask(0xFF);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | (m_depthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
}

void RenderTexture::onEnd()
{
    // Mirrors the depth count of onBegin(): for begin, begin, end, end the depth goes 1, 2, 1, 0
    // and only the last end restores. An end without a begin is ignored.
    if (m_beginDepth == 0 || --m_beginDepth > 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_oldFbo));
    glViewport(m_oldViewport[0], m_oldViewport[1], m_oldViewport[2], m_oldViewport[3]);
    GLStateCache::setProjection(m_oldProjection);
}

bool RenderTexture::readPixels(std::vector<uint8_t>* rgba, int* width, int* height) const
{
    if (!m_fbo) return false;
    GLint oldFbo = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &oldFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, m_fbo);
    rgba->assign(static_cast<size_t>(m_width) * m_height * 4, 0);
    // Rows are expected without padding. An alignment of 8, for instance, would pad a row of 3
    // pixels from 12 to 16 bytes and break the stride below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba->data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(oldFbo));
    ENGINE_CHECK_GL_ERROR();
    size_t stride = static_cast<size_t>(m_width) * 4;
    // GL delivers the bottom row first, so rows are swapped end for end in place. With height 5,
    // row 0 trades with 4 and 1 with 3, while the middle row 2 stays.
    for (int row = 0; row < m_height / 2; ++row) {
        std::swap_ranges(rgba->begin() + row * stride, rgba->begin() + (row + 1) * stride,
                         rgba->begin() + (m_height - 1 - row) * stride);
    }
    *width = m_width;
    *height = m_height;
    return true;
}

void RenderTexture::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    if (!isVisible()) return;
    Node::visit(renderer, parentTransform, parentDirty);
    // The sprite fills the content box: its centre is the content's centre.
    m_sprite->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // The sprite is visited by hand with this node's transform as its parent. Its command is
    // queued after those from Node::visit(), so at equal global z it is drawn over them.
    m_sprite->visit(renderer, getModelTransform(), true);
}

}  // namespace engine
