// Shows part of a sprite by a percentage: as a bar growing from a midpoint at a change rate
// per axis, or as a radial sweep around the midpoint clockwise from twelve o'clock (counter-
// clockwise when reversed). The progress actions drive its percentage.
#pragma once

#include "engine/actions/ProgressTarget.h"
#include "engine/nodes/Node.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node, public ProgressTarget {
public:
    enum class Type { RADIAL, BAR };

    // Retains the sprite; null (and a log line) without one.
    static ProgressTimer* create(Sprite* sprite);

    ProgressTimer() = default;
    ~ProgressTimer() override;
    using Node::init;
    bool init(Sprite* sprite);

    void setType(Type type) { m_type = type; }
    Type getType() const { return m_type; }
    // Clamped to 0..100.
    void setPercentage(float percentage) override;
    float getPercentage() const override { return m_percentage; }
    void setReverseDirection(bool reverse) { m_reverse = reverse; }
    bool isReverseDirection() const { return m_reverse; }
    // Normalised point of the sprite the bar grows from or the sweep turns about.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return m_midpoint; }
    // Per axis, 1 to grow along it, 0 to show it whole (bars only).
    void setBarChangeRate(const Vec2& rate) { m_barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite; }

    // Colour and opacity are the sprite's.
    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    void draw(Renderer* renderer, const AffineTransform& transform) override;

private:
    static constexpr int kMaxQuads = 8;
    V3F_C4B_T2F vertexAt(float x, float y) const;
    int buildBar();
    int buildRadial();

    Sprite* m_sprite = nullptr;  // retained
    Type m_type = Type::RADIAL;
    float m_percentage = 0;
    bool m_reverse = false;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    V3F_C4B_T2F_Quad m_quads[kMaxQuads];
    QuadCommand m_quadCommand;
};

}  // namespace engine
