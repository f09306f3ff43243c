/*
 * Builds frames and manages their hold on the texture. The factories funnel into the five-argument
 * createWithTexture, and clone goes the same way, so a copy takes its own reference to the shared
 * texture. The texture pointer changes through setTexture, which init also uses, and the
 * destructor gives back whatever reference is left.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    // No trimming: a zero offset and an original size equal to the rectangle.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame::~SpriteFrame()
{
    if (m_texture) m_texture->release();
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize)
{
    setTexture(texture);
    m_rect = rect;
    m_rotated = rotated;
    m_offset = offset;
    m_originalSize = originalSize;
    return true;
}

SpriteFrame* SpriteFrame::clone() const
{
    return createWithTexture(m_texture, m_rect, m_rotated, m_offset, m_originalSize);
}

void SpriteFrame::setTexture(Texture2D* texture)
{
    if (texture == m_texture) return;
    // The equal case has already returned, so this is one retain and one release. Null is accepted
    // and just drops the old texture.
    if (texture) texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
}

}  // namespace engine
