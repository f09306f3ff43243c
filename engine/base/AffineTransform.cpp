/*
 * Composes, inverts and applies 2D transforms. The translate, scale and rotate helpers go through
 * after() with the new step as the inner transform, so it acts on a point first: scaling by 2 and
 * then calling translated(3, 0) moves the origin to (6, 0).
 */
#include "engine/base/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

const AffineTransform AffineTransform::IDENTITY;

Rect AffineTransform::apply(const Rect& r) const
{
    // Rotation can make any corner the extreme one, so all four are transformed.
    Vec2 p1 = apply(Vec2(r.getMinX(), r.getMinY()));
    Vec2 p2 = apply(Vec2(r.getMaxX(), r.getMinY()));
    Vec2 p3 = apply(Vec2(r.getMinX(), r.getMaxY()));
    Vec2 p4 = apply(Vec2(r.getMaxX(), r.getMaxY()));
    float minX = std::min({p1.x, p2.x, p3.x, p4.x});
    float maxX = std::max({p1.x, p2.x, p3.x, p4.x});
    float minY = std::min({p1.y, p2.y, p3.y, p4.y});
    float maxY = std::max({p1.y, p2.y, p3.y, p4.y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::after(const AffineTransform& f) const
{
    return AffineTransform(a * f.a + c * f.b, b * f.a + d * f.b, a * f.c + c * f.d, b * f.c + d * f.d,
                           a * f.tx + c * f.ty + tx, b * f.tx + d * f.ty + ty);
}

AffineTransform AffineTransform::inverted() const
{
    float det = a * d - b * c;
    if (det == 0.0f || !std::isfinite(det)) return IDENTITY;
    float inv = 1.0f / det;
    // The translation is the negated offset run through the inverse linear part: scale 2 with tx 6
    // gives scale 0.5 with tx -3, so 10 goes back to 2.
    return AffineTransform(d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv);
}

AffineTransform AffineTransform::translated(float x, float y) const
{
    return after(AffineTransform(1, 0, 0, 1, x, y));
}

AffineTransform AffineTransform::scaled(float sx, float sy) const
{
    return after(AffineTransform(sx, 0, 0, sy, 0, 0));
}

AffineTransform AffineTransform::rotated(float radians) const
{
    float cs = std::cos(radians), sn = std::sin(radians);
    return after(AffineTransform(cs, sn, -sn, cs, 0, 0));
}

}  // namespace engine
