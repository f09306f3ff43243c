/*
 * Shows a share of a sprite without drawing the sprite itself: it borrows the sprite's quad,
 * texture, program and blend function. Setters only store values, and each draw builds the
 * geometry anew, as one quad for a bar or a fan of triangles for a sweep. Both builders work in
 * coordinates from 0 to 1 across the sprite and leave it to vertexAt to turn a point into
 * position, texture coordinates and colour.
 */
#include "engine/render/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// Clockwise angle from twelve o'clock of the direction (dx, dy), in [0, 2 pi).
float clockwiseAngle(float dx, float dy)
{
    // The arguments are swapped from the usual atan2(y, x), which puts zero at straight up and
    // makes angles grow to the right: (1, 0) gives a quarter turn, and (-1, 0) gives minus a
    // quarter, moved up to three quarters.
    float a = std::atan2(dx, dy);
    return a < 0 ? a + kTwoPi : a;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    if (!sprite) {
        log("ProgressTimer: no sprite given");
        return nullptr;
    }
    return createAutoreleased<ProgressTimer>(sprite);
}

ProgressTimer::~ProgressTimer()
{
    if (m_sprite) m_sprite->release();
}

bool ProgressTimer::init(Sprite* sprite)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite)
{
    if (sprite == m_sprite) return;
    // Retain comes before release so that nothing held only through the old sprite goes away too
    // early.
    if (sprite) sprite->retain();
    if (m_sprite) m_sprite->release();
    m_sprite = sprite;
    setContentSize(m_sprite ? m_sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage)
{
    m_percentage = std::max(0.0f, std::min(100.0f, percentage));
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    // buildRadial relies on a midpoint inside the sprite: its distances to the edges would
    // otherwise turn negative.
    m_midpoint = Vec2(std::max(0.0f, std::min(1.0f, midpoint.x)), std::max(0.0f, std::min(1.0f, midpoint.y)));
}

void ProgressTimer::setColor(const Color3B& color)
{
    Node::setColor(color);
    // vertexAt takes its colour from the sprite's quad, so the colour has to reach the sprite to
    // show.
    if (m_sprite) m_sprite->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity)
{
    Node::setOpacity(opacity);
    if (m_sprite) m_sprite->setOpacity(opacity);
}

V3F_C4B_T2F ProgressTimer::vertexAt(float x, float y) const
{
    // The sprite's quad is a parallelogram in position and in texture space (rotated frames
    // included), so one affine blend from its bottom-left corner covers both.
    const V3F_C4B_T2F_Quad& q = m_sprite->getQuad();
    V3F_C4B_T2F v;
    v.x = q.bl.x + (q.br.x - q.bl.x) * x + (q.tl.x - q.bl.x) * y;
    v.y = q.bl.y + (q.br.y - q.bl.y) * x + (q.tl.y - q.bl.y) * y;
    v.u = q.bl.u + (q.br.u - q.bl.u) * x + (q.tl.u - q.bl.u) * y;
    v.v = q.bl.v + (q.br.v - q.bl.v) * x + (q.tl.v - q.bl.v) * y;
    v.color = q.bl.color;
    return v;
}

int ProgressTimer::buildBar()
{
    float alpha = m_percentage / 100.0f;
    // Offset is half the shown length per axis. At 25 percent with rate (1, 0) it is (0.125, 0.5):
    // a centred midpoint shows x from 0.375 to 0.625 at full height, while midpoint x = 0 gives
    // -0.125 to 0.125, shifted below to 0 to 0.25.
    Vec2 offset((1 - m_barChangeRate.x) + alpha * m_barChangeRate.x,
                (1 - m_barChangeRate.y) + alpha * m_barChangeRate.y);
    offset *= 0.5f;
    Vec2 lo = m_midpoint - offset, hi = m_midpoint + offset;
    // Shift a range that leaves the sprite back inside it, keeping its length.
    if (lo.x < 0) {
        hi.x -= lo.x;
        lo.x = 0;
    }
    if (hi.x > 1) {
        lo.x -= hi.x - 1;
        hi.x = 1;
    }
    if (lo.y < 0) {
        hi.y -= lo.y;
        lo.y = 0;
    }
    if (hi.y > 1) {
        lo.y -= hi.y - 1;
        hi.y = 1;
    }
    if (hi.x <= lo.x || hi.y <= lo.y) return 0;
    V3F_C4B_T2F_Quad& q = m_quads[0];
    q.bl = vertexAt(lo.x, lo.y);
    q.br = vertexAt(hi.x, lo.y);
    q.tl = vertexAt(lo.x, hi.y);
    q.tr = vertexAt(hi.x, hi.y);
    return 1;
}

int ProgressTimer::buildRadial()
{
    float alpha = m_percentage / 100.0f;
    if (alpha <= 0) return 0;
    const float sweep = alpha * kTwoPi;
    const Vec2 m = m_midpoint;
    const float sign = m_reverse ? -1.0f : 1.0f;
    // The outline of the shown part: twelve o'clock, the corners the sweep passed, its end.
    Vec2 points[6];
    int count = 0;
    points[count++] = Vec2(m.x, 1);
    struct Corner {
        float angle;
        Vec2 p;
    } corners[4];
    const Vec2 square[4] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};
    // Reversing mirrors the horizontal distance, so angles are measured along the sweep in both
    // directions. They depend on the midpoint, hence the sort.
    for (int i = 0; i < 4; ++i) corners[i] = {clockwiseAngle(sign * (square[i].x - m.x), square[i].y - m.y), square[i]};
    std::sort(corners, corners + 4, [](const Corner& a, const Corner& b) { return a.angle < b.angle; });
    for (const Corner& c : corners) {
        // A corner at angle 0 lies in the starting direction and one exactly at the sweep is where
        // the end point lands, so both are left out.
        if (c.angle > 0 && c.angle < sweep) points[count++] = c.p;
    }
    Vec2 dir(sign * std::sin(sweep), std::cos(sweep));
    float t = 1e9f;
    // Finds the nearest edge along the end direction. The thresholds avoid dividing by a component
    // near zero, as sin is at a full sweep. At 40 percent about the centre, t is about 0.62 and
    // the end is near (0.86, 0), after corners (1, 1) and (1, 0).
    if (dir.x > 1e-6f) t = std::min(t, (1 - m.x) / dir.x);
    if (dir.x < -1e-6f) t = std::min(t, -m.x / dir.x);
    if (dir.y > 1e-6f) t = std::min(t, (1 - m.y) / dir.y);
    if (dir.y < -1e-6f) t = std::min(t, -m.y / dir.y);
    points[count++] = m + dir * t;

    // Each fan triangle is a quad whose last two corners coincide.
    int quads = 0;
    V3F_C4B_T2F centre = vertexAt(m.x, m.y);
    // At most six points are collected, giving five triangles, which fits m_quads.
    for (int i = 0; i + 1 < count && quads < kMaxQuads; ++i) {
        V3F_C4B_T2F_Quad& q = m_quads[quads++];
        q.tl = centre;
        q.bl = vertexAt(points[i].x, points[i].y);
        q.tr = vertexAt(points[i + 1].x, points[i + 1].y);
        q.br = q.tr;
    }
    return quads;
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (!renderer || !m_sprite || !m_sprite->getTexture() || !m_sprite->getGLProgram()) return;
    int count = m_type == Type::BAR ? buildBar() : buildRadial();
    // Zero quads is the normal result at 0 percent of a sweep, so no command is sent.
    if (count == 0) return;
    m_quadCommand.init(getGlobalZOrder(), m_sprite->getTexture()->getName(), m_sprite->getGLProgram(),
                       m_sprite->getBlendFunc(), m_quads, count, transform);
    renderer->addCommand(&m_quadCommand);
}

}  // namespace engine
