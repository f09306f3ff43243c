/*
 * Stretches a picture over the node's content size as a 3 by 3 grid of quads. A change of frame,
 * insets or content size rebuilds the grid at once through updateQuads, which cuts the picture
 * into source columns and rows, places them in the target box and maps the corners to texture
 * coordinates. Colour and opacity changes rewrite just the vertex colours, and draw submits the
 * quads as they stand.
 */
#include "engine/render/NineSliceSprite.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

NineSliceSprite* NineSliceSprite::create(const std::string& file, const Rect& rect, const Rect& capInsets)
{
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    SpriteFrame* frame = nullptr;
    if (texture) {
        // A rectangle without a positive width and height stands for the whole texture.
        Rect r = rect.size.width > 0 && rect.size.height > 0 ? rect
                                                             : Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                                                    static_cast<float>(texture->getPixelsHigh()));
        frame = SpriteFrame::createWithTexture(texture, r);
    }
    return createAutoreleased<NineSliceSprite>(frame, capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets)
{
    if (!frame) log("NineSliceSprite: no sprite frame given");
    return createAutoreleased<NineSliceSprite>(frame, capInsets);
}

NineSliceSprite* NineSliceSprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) log("NineSliceSprite: no sprite frame named %s", frameName.c_str());
    return createAutoreleased<NineSliceSprite>(frame, capInsets);
}

NineSliceSprite::~NineSliceSprite()
{
    if (m_frame) m_frame->release();
}

bool NineSliceSprite::init()
{
    return init(nullptr, Rect());
}

bool NineSliceSprite::init(SpriteFrame* frame, const Rect& capInsets)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_capInsets = capInsets;
    // Also sets the content size to the picture's own size and builds the first quads, so
    // m_capInsets has to be stored before it.
    setSpriteFrame(frame);
    return true;
}

void NineSliceSprite::setSpriteFrame(SpriteFrame* frame)
{
    if (frame != m_frame) {
        // The new frame is retained before the old one is released, so an object reachable only
        // through the old frame is not destroyed in between.
        if (frame) frame->retain();
        if (m_frame) m_frame->release();
        m_frame = frame;
    }
    Texture2D* texture = m_frame ? m_frame->getTexture() : nullptr;
    bool premultiplied = !texture || texture->hasPremultipliedAlpha();
    // Chosen afresh from the texture's alpha form at each call, which replaces a blend function
    // set earlier through setBlendFunc.
    m_blendFunc = premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    m_opacityModifyRGB = premultiplied;
    // Node's version is used because the override would build the quads a second time. The size
    // goes back to the picture's own, so a preferred size has to be set after the frame.
    Node::setContentSize(getOriginalSize());
    updateQuads();
    updateColor();
}

Size NineSliceSprite::getOriginalSize() const
{
    return m_frame ? m_frame->getRect().size : Size();
}

void NineSliceSprite::setCapInsets(const Rect& insets)
{
    m_capInsets = insets;
    updateQuads();
}

void NineSliceSprite::setContentSize(const Size& size)
{
    Node::setContentSize(size);
    updateQuads();
}

void NineSliceSprite::updateQuads()
{
    // Resetting first means the early returns below leave no quads of an earlier picture behind.
    for (auto& q : m_quads) q = V3F_C4B_T2F_Quad{};
    if (!m_frame || !m_frame->getTexture()) return;
    const Rect& frameRect = m_frame->getRect();
    const float W = frameRect.size.width, H = frameRect.size.height;
    if (W <= 0 || H <= 0) return;
    // Works on a copy, so getCapInsets still returns what the caller gave when the thirds are
    // filled in. The thirds apply only if all four values are zero or less.
    Rect in = m_capInsets;
    if (in.size.width <= 0 && in.size.height <= 0 && in.origin.x <= 0 && in.origin.y <= 0) {
        in = Rect(W / 3, H / 3, W / 3, H / 3);
    }
    // Picture columns and rows (rows from the top), clamped into the picture.
    float left = std::min(std::max(in.origin.x, 0.0f), W);
    // The centre may take no more than what the left cap leaves: in a picture 30 wide with left
    // 10, a centre of 40 becomes 20 and the right cap 0.
    float centreW = std::min(std::max(in.size.width, 0.0f), W - left);
    float top = std::min(std::max(in.origin.y, 0.0f), H);
    float centreH = std::min(std::max(in.size.height, 0.0f), H - top);
    const float srcX[4] = {0, left, left + centreW, W};
    const float srcY[4] = {0, top, top + centreH, H};

    // Caps keep their size; when the target is smaller than both caps they shrink together.
    const Size& size = getContentSize();
    auto split = [](float total, float a, float b, float out[4]) {
        float caps = a + b;
        // With caps of 10 and 10, a total of 100 gives edges 0, 10, 90, 100. A total of 15 gives k
        // = 0.75 and edges 0, 7.5, 7.5, 15, so the centre has no area.
        float k = caps > total && caps > 0 ? total / caps : 1.0f;
        out[0] = 0;
        out[1] = a * k;
        out[2] = total - b * k;
        out[3] = total;
    };
    float dstX[4], dstYFromTop[4];
    split(size.width, srcX[1], W - srcX[2], dstX);
    split(size.height, srcY[1], H - srcY[2], dstYFromTop);

    Texture2D* tex = m_frame->getTexture();
    const float tw = static_cast<float>(tex->getPixelsWide()), th = static_cast<float>(tex->getPixelsHigh());
    const bool rotated = m_frame->isRotated();
    // Texture coordinates of a picture point (x right, y down from the picture's top).
    auto texAt = [&](float px, float py, float* u, float* v) {
        // The frame's rectangle keeps the upright width and height, so a rotated picture covers H
        // across and W down in the texture. For a 30 by 10 picture at (50, 20), its top left is
        // read at (60, 20) and its top right at (60, 50).
        if (rotated) {
            // Stored turned clockwise: the picture's top edge runs down the region's right side.
            *u = (frameRect.origin.x + (H - py)) / tw;
            *v = (frameRect.origin.y + px) / th;
        } else {
            *u = (frameRect.origin.x + px) / tw;
            *v = (frameRect.origin.y + py) / th;
        }
    };
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            V3F_C4B_T2F_Quad& q = m_quads[row * 3 + col];
            float x0 = dstX[col], x1 = dstX[col + 1];
            // Rows are counted from the top but node space has y upwards. At height 100 with a top
            // cap of 10, row 0 spans y from 90 to 100.
            float y0 = size.height - dstYFromTop[row + 1], y1 = size.height - dstYFromTop[row];
            q.bl.x = q.tl.x = x0;
            q.br.x = q.tr.x = x1;
            q.bl.y = q.br.y = y0;
            q.tl.y = q.tr.y = y1;
            texAt(srcX[col], srcY[row], &q.tl.u, &q.tl.v);
            texAt(srcX[col + 1], srcY[row], &q.tr.u, &q.tr.v);
            texAt(srcX[col], srcY[row + 1], &q.bl.u, &q.bl.v);
            texAt(srcX[col + 1], srcY[row + 1], &q.br.u, &q.br.v);
        }
    }
    // The reset at the start also cleared the vertex colours, so they are written again.
    updateColor();
}

void NineSliceSprite::updateColor()
{
    const Color4B color = vertexColor(getDisplayedColor(), getDisplayedOpacity(), m_opacityModifyRGB);
    for (auto& q : m_quads) q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
}

void NineSliceSprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // Node has to update first, as updateColor reads the displayed opacity it stores.
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void NineSliceSprite::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void NineSliceSprite::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (!renderer || !m_frame || !m_frame->getTexture()) return;
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
    m_quadCommand.init(getGlobalZOrder(), m_frame->getTexture()->getName(), program, m_blendFunc, m_quads, 9,
                       transform);
    renderer->addCommand(&m_quadCommand);
}

}  // namespace engine
