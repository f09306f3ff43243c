// A picture inside a texture: its rectangle (pixels, origin top left of the texture), whether
// it is stored turned 90 degrees clockwise, and the trim offset and untrimmed size that place
// it in its original picture. Retains its texture.
#pragma once

#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    // The whole rectangle of a file's texture from the texture cache; null when it cannot load.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    ~SpriteFrame() override;

    bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
    // An autoreleased copy sharing the texture.
    SpriteFrame* clone() const;

    Texture2D* getTexture() const { return m_texture; }
    void setTexture(Texture2D* texture);
    // Points equal pixels in this engine, so both rectangles are the same.
    const Rect& getRect() const { return m_rect; }
    const Rect& getRectInPixels() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    // Offset of the trimmed rectangle's centre from the original picture's centre (y up).
    const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

    SpriteFrame() = default;

private:
    Texture2D* m_texture = nullptr;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace engine
