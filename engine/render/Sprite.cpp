/*
 * Draws a rectangle of a texture as one quad in node space. The setters store texture, rectangle,
 * frame offset and flips, then call updateQuad() for corners and texture coordinates and
 * updateColor() for the vertex colours, so the quad is ready before draw() is called. draw() only
 * fills the sprite's own command with a pointer to that quad and queues it. New state that affects
 * the picture therefore has to trigger the matching update. A sprite without a texture is valid
 * and simply draws nothing.
 */
#include "engine/render/Sprite.h"

#include "engine/Log.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite* Sprite::create()
{
    return createAutoreleased<Sprite>();
}

Sprite* Sprite::create(const std::string& filename)
{
    auto* sprite = createAutoreleased<Sprite>();
    // The result is not checked: a file that fails to load gives an empty sprite, not null.
    if (sprite) sprite->initWithFile(filename);
    return sprite;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect)
{
    auto* sprite = createAutoreleased<Sprite>();
    if (sprite) sprite->initWithFile(filename, rect);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    if (!texture) return nullptr;
    auto* sprite = createAutoreleased<Sprite>();
    if (sprite) sprite->initWithTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture) return nullptr;
    auto* sprite = createAutoreleased<Sprite>();
    if (sprite) sprite->initWithTexture(texture, rect, rotated);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    auto* sprite = createAutoreleased<Sprite>();
    if (sprite) sprite->initWithSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    auto* sprite = createAutoreleased<Sprite>();
    if (sprite) sprite->initWithSpriteFrameName(frameName);
    return sprite;
}

Sprite::~Sprite()
{
    if (m_texture) m_texture->release();
}

bool Sprite::init()
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The initWith... methods don't look the program up, and draw() queues nothing without it, so
    // init() has to run as well.
    m_program = GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
    updateQuad();
    updateColor();
    return true;
}

bool Sprite::initWithFile(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? initWithTexture(texture) : true;  // empty sprite; the cache logged why
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return texture ? initWithTexture(texture, rect, false) : true;
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (!texture) return true;
    return initWithTexture(
        texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())),
        false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    // The texture goes first, because the rectangle's texture coordinates are fractions of its
    // size.
    setTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame) {
        log("Sprite: no sprite frame given");
        return true;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named %s", frameName.c_str());
        return true;
    }
    setSpriteFrame(frame);
    return true;
}

// Keeps the old rectangle, so a texture of another size usually needs setTextureRect() as well.
// Null is allowed and empties the sprite.
void Sprite::setTexture(Texture2D* texture)
{
    if (texture != m_texture) {
        // The new texture is retained before the old one is released, in case the old one holds
        // the last reference to something the new one needs.
        if (texture) texture->retain();
        if (m_texture) m_texture->release();
        m_texture = texture;
    }
    bool premultiplied = !m_texture || m_texture->hasPremultipliedAlpha();
    // Chosen anew on each call, even for the same texture, so a custom blend function or opacity
    // mode has to be set after the texture.
    m_blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    m_opacityModifyRGB = premultiplied;
    updateQuad();
    updateColor();
}

void Sprite::setTexture(const std::string& filename)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    // A failed load still gets here with null, which drops the current texture and leaves the
    // rectangle as it was.
    setTexture(texture);
    if (texture) {
        setTextureRect(
            Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh())));
    }
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    m_rect = rect;
    m_rectRotated = rotated;
    // The content size is the untrimmed one, so a trimmed frame keeps its full layout size. It
    // must be set before updateQuad(), which centres the rectangle in it.
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame) return;
    frame->retain();  // the frame may be the last holder of the texture we are about to switch to
    // Stored before setTextureRect(), whose updateQuad() reads it.
    m_unflippedOffset = frame->getOffset();
    // Skipped for frames of one sheet, so an animation within a sheet keeps a blend function set
    // by hand.
    if (frame->getTexture() != m_texture) setTexture(frame->getTexture());
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    frame->release();
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named %s", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    // Builds a frame from the current state on each call; flips are not part of it, as the offset
    // is kept unflipped.
    return SpriteFrame::createWithTexture(m_texture, m_rect, m_rectRotated, m_unflippedOffset, getContentSize());
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    // Compares values and not the frame pointer, so a separate frame with the same texture,
    // rectangle, rotation and offset counts as displayed. The original size is not compared.
    return frame && frame->getTexture() == m_texture && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated && frame->getOffset() == m_unflippedOffset;
}

void Sprite::setFlippedX(bool flipped)
{
    if (m_flippedX == flipped) return;
    m_flippedX = flipped;
    updateQuad();
}

void Sprite::setFlippedY(bool flipped)
{
    if (m_flippedY == flipped) return;
    m_flippedY = flipped;
    updateQuad();
}

void Sprite::setOpacityModifyRGB(bool modify)
{
    if (m_opacityModifyRGB == modify) return;
    m_opacityModifyRGB = modify;
    updateColor();
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The base class goes first, because updateColor() reads the displayed opacity it works out.
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void Sprite::updateColor()
{
    // With m_opacityModifyRGB on, the opacity also goes into red, green and blue, as premultiplied
    // blending expects.
    const Color4B color = vertexColor(getDisplayedColor(), getDisplayedOpacity(), m_opacityModifyRGB);
    m_quad.tl.color = m_quad.bl.color = m_quad.tr.color = m_quad.br.color = color;
}

void Sprite::updateQuad()
{
    const Size& content = getContentSize();
    // The trimmed rectangle sits at the frame offset from the content's centre; a flip mirrors it.
    Vec2 offset(m_flippedX ? -m_unflippedOffset.x : m_unflippedOffset.x,
                m_flippedY ? -m_unflippedOffset.y : m_unflippedOffset.y);
    // For content 100 x 80, a 60 x 40 rectangle and offset (5, -10), the lower left corner is (20
    // + 5, 20 - 10) = (25, 10) and the upper right (85, 50). Flipped in x, the quad runs from 15
    // to 75.
    m_offsetPosition =
        Vec2((content.width - m_rect.size.width) / 2 + offset.x, (content.height - m_rect.size.height) / 2 + offset.y);
    float x1 = m_offsetPosition.x, y1 = m_offsetPosition.y;
    float x2 = x1 + m_rect.size.width, y2 = y1 + m_rect.size.height;
    m_quad.bl.x = m_quad.tl.x = x1;
    m_quad.br.x = m_quad.tr.x = x2;
    m_quad.bl.y = m_quad.br.y = y1;
    m_quad.tl.y = m_quad.tr.y = y2;
    m_quad.bl.z = m_quad.br.z = m_quad.tl.z = m_quad.tr.z = 0;

    // The corners are valid without a texture; the coordinates below need its size, and
    // setTexture() calls back here once there is one.
    if (!m_texture) return;
    float wide = static_cast<float>(m_texture->getPixelsWide());
    float high = static_cast<float>(m_texture->getPixelsHigh());
    const Rect& r = m_rect;
    if (m_rectRotated) {
        // Stored turned clockwise: the picture's top edge runs down the sheet's right side.
        float left = r.origin.x / wide, right = (r.origin.x + r.size.height) / wide;
        // Width and height trade places on the sheet: a 60 x 40 rectangle at (10, 20) covers 40 x
        // 60 pixels there. On a 200 x 200 sheet u runs from 0.05 to 0.25 and v from 0.1 to 0.4.
        float top = r.origin.y / high, bottom = (r.origin.y + r.size.width) / high;
        // The picture's x axis runs along v on the sheet, so a horizontal flip swaps top and
        // bottom, and a vertical one left and right.
        if (m_flippedX) std::swap(top, bottom);
        if (m_flippedY) std::swap(left, right);
        m_quad.bl.u = left;
        m_quad.bl.v = top;
        m_quad.br.u = left;
        m_quad.br.v = bottom;
        m_quad.tl.u = right;
        m_quad.tl.v = top;
        m_quad.tr.u = right;
        m_quad.tr.v = bottom;
    } else {
        float left = r.origin.x / wide, right = (r.origin.x + r.size.width) / wide;
        // Top is the smaller v, while node space has y pointing up; the lower corners therefore
        // take bottom.
        float top = r.origin.y / high, bottom = (r.origin.y + r.size.height) / high;
        if (m_flippedX) std::swap(left, right);
        if (m_flippedY) std::swap(top, bottom);
        m_quad.bl.u = left;
        m_quad.bl.v = bottom;
        m_quad.br.u = right;
        m_quad.br.v = bottom;
        m_quad.tl.u = left;
        m_quad.tl.v = top;
        m_quad.tr.u = right;
        m_quad.tr.v = top;
    }
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (!m_texture || !m_program || !renderer) return;
    // The command points at m_quad, so the sprite must outlive the frame's drawing. Drawing it
    // twice in a frame refills this one command, and both queue entries then show the last
    // transform.
    m_quadCommand.init(getGlobalZOrder(), m_texture->getName(), m_program, m_blendFunc, &m_quad, 1, transform);
    renderer->addCommand(&m_quadCommand);
}

}  // namespace engine
