// A textured rectangle: a whole texture, a rectangle of one, or a sprite frame (trimmed and
// possibly rotated in its sheet). Flips, colour and opacity, and a blend function. A sprite
// whose picture is missing is empty: zero size, draws nothing, and one log line says why.
#pragma once

#include <string>

#include "engine/nodes/Node.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    // All return autoreleased sprites; only create-with-texture of a null texture gives null.
    static Sprite* create();
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    Sprite() = default;
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    // --- Picture ---------------------------------------------------------------------------------
    // Retains the texture; the blend function and opacity-modify follow its premultiplied flag.
    virtual void setTexture(Texture2D* texture);
    // The texture of a file through the texture cache (empty on failure).
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return m_texture; }
    // The part of the texture shown, in pixels (origin top left); the content size becomes its size.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    // Shows a frame: its texture, rectangle, rotation and trim offset.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // A frame of the sprite-frame cache; a missing name logs and leaves the sprite as it was.
    void setSpriteFrame(const std::string& frameName);
    // A new autoreleased frame describing what the sprite shows.
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // Trim offset of the shown rectangle inside the content (points).
    const Vec2& getOffsetPosition() const { return m_offsetPosition; }

    // --- Look ------------------------------------------------------------------------------------
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }
    void setBlendFunc(const BlendFunc& blend) { m_blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    // When set, colours are premultiplied by opacity (right for premultiplied textures).
    void setOpacityModifyRGB(bool modify);
    bool isOpacityModifyRGB() const { return m_opacityModifyRGB; }
    void setGLProgram(GLProgram* program) { m_program = program; }
    GLProgram* getGLProgram() const { return m_program; }

    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    // The quad in node space, as drawn.
    const V3F_C4B_T2F_Quad& getQuad() const { return m_quad; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;

protected:
    void updateColor();
    void updateQuad();

    V3F_C4B_T2F_Quad m_quad;
    QuadCommand m_quadCommand;

private:
    Texture2D* m_texture = nullptr;  // retained
    GLProgram* m_program = nullptr;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_unflippedOffset;  // from the frame, y up
    Vec2 m_offsetPosition;
    bool m_flippedX = false;
    bool m_flippedY = false;
    bool m_opacityModifyRGB = true;
};

}  // namespace engine
