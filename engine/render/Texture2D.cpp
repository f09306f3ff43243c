/*
 * Owns one GL texture name and fills it with pixels, at once or in bands of rows. initWithImage
 * and initStorageFor both end in initWithData, which replaces the name and allocates storage;
 * uploadRows then writes into that storage and relies on the size and format recorded there.
 * Binding and deletion go through GLStateCache, and the calls need a current GL context.
 */
#include "engine/render/Texture2D.h"

#include "engine/Log.h"
#include "engine/render/GLError.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"

namespace engine {

Texture2D::~Texture2D()
{
    deleteName();
}

void Texture2D::deleteName()
{
    if (m_name) GLStateCache::deleteTexture(m_name);
    m_name = 0;
}

bool Texture2D::initWithImage(const Image& image)
{
    if (image.getData().empty()) {
        log("Texture2D: empty picture");
        return false;
    }
    PixelFormat format = image.getBytesPerPixel() == 3 ? PixelFormat::RGB888 : PixelFormat::RGBA8888;
    return initWithData(image.getData().data(), format, image.getWidth(), image.getHeight(),
                        image.hasPremultipliedAlpha());
}

bool Texture2D::initStorageFor(const Image& image)
{
    const PixelFormat format = image.getBytesPerPixel() == 3 ? PixelFormat::RGB888 : PixelFormat::RGBA8888;
    return initWithData(nullptr, format, image.getWidth(), image.getHeight(), image.hasPremultipliedAlpha());
}

void Texture2D::uploadRows(const Image& image, int firstRow, int rows)
{
    // Rows outside the storage, or a picture of another width, are ignored without a log line. The
    // name is 0 after a failed upload in initWithData, so that case ends here too.
    if (!m_name || firstRow < 0 || rows <= 0 || firstRow + rows > m_pixelsHigh || image.getWidth() != m_pixelsWide)
        return;
    const bool rgb = m_format == PixelFormat::RGB888;
    // The stride follows the storage's format: 100 pixels of RGB make 300 bytes, so rows 10 to 19
    // start at byte 3000 and need 6000 bytes of data.
    const size_t stride = static_cast<size_t>(m_pixelsWide) * (rgb ? 3 : 4);
    if (image.getData().size() < stride * static_cast<size_t>(firstRow + rows)) return;
    GLStateCache::bindTexture2D(m_name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, rgb ? 1 : 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, m_pixelsWide, rows, rgb ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE,
                    image.getData().data() + stride * static_cast<size_t>(firstRow));
    ENGINE_CHECK_GL_ERROR();
}

bool Texture2D::initWithData(const void* data, PixelFormat format, int pixelsWide, int pixelsHigh, bool premultiplied)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (pixelsWide <= 0 || pixelsHigh <= 0 || (maxSize > 0 && (pixelsWide > maxSize || pixelsHigh > maxSize))) {
        log("Texture2D: unusable size %d x %d (max %d)", pixelsWide, pixelsHigh, maxSize);
        return false;
    }
    // The old texture goes only once the size has passed, so a refused size leaves it usable.
    deleteName();
    glGenTextures(1, &m_name);
    GLStateCache::bindTexture2D(m_name);
    // Rows are tightly packed, so the alignment must divide the row size. Five RGB pixels take 15
    // bytes; with an alignment of 4 GL would step 16 and skew the picture.
    glPixelStorei(GL_UNPACK_ALIGNMENT, format == PixelFormat::RGBA8888 ? 4 : (format == PixelFormat::RGB888 ? 1 : 2));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    switch (format) {
    case PixelFormat::RGBA8888:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        break;
    case PixelFormat::RGB888:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, pixelsWide, pixelsHigh, 0, GL_RGB, GL_UNSIGNED_BYTE, data);
        break;
    case PixelFormat::RGBA4444:
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixelsWide, pixelsHigh, 0, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, data);
        break;
    }
    // On a GL error the name returns to 0, which makes the filter setters return early.
    if (ENGINE_CHECK_GL_ERROR() > 0) {
        deleteName();
        return false;
    }
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_format = format;
    m_premultiplied = premultiplied;
    return true;
}

void Texture2D::setAntiAliasTexParameters()
{
    if (!m_name) return;
    GLStateCache::bindTexture2D(m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

void Texture2D::setAliasTexParameters()
{
    if (!m_name) return;
    GLStateCache::bindTexture2D(m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

}  // namespace engine
