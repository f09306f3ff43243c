// A picture cut into nine parts by cap insets: corners keep their size, edges stretch along
// one axis and the centre along both, so the picture fills any preferred size. From a file
// (optionally a rectangle of it) or a sprite frame, rotated frames included.
#pragma once

#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class SpriteFrame;

class NineSliceSprite : public Node {
public:
    // Cap insets: x and y are the left and top cap sizes, width and height the centre's size,
    // in the picture's pixels. Zero insets split the picture in thirds. A missing picture
    // gives an empty node (with a log line); these return null only when init fails.
    static NineSliceSprite* create(const std::string& file, const Rect& rect = Rect(), const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static NineSliceSprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets = Rect());

    NineSliceSprite() = default;
    ~NineSliceSprite() override;
    bool init() override;
    bool init(SpriteFrame* frame, const Rect& capInsets);

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return m_frame; }
    void setCapInsets(const Rect& insets);
    const Rect& getCapInsets() const { return m_capInsets; }
    // The size the picture is stretched to: the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    // The picture's own size.
    Size getOriginalSize() const;
    void setContentSize(const Size& size) override;

    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // The nine quads in node space, top row first, left to right (empty parts have no area).
    const V3F_C4B_T2F_Quad* getQuads() const { return m_quads; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    void updateQuads();
    void updateColor();

    SpriteFrame* m_frame = nullptr;  // retained
    Rect m_capInsets;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    bool m_opacityModifyRGB = true;
    V3F_C4B_T2F_Quad m_quads[9];
    QuadCommand m_quadCommand;
};

}  // namespace engine
