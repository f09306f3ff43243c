// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float aa, float bb, float cc, float dd, float x, float y)
        : a(aa), b(bb), c(cc), d(dd), tx(x), ty(y)
    {
    }

    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Applies the linear part only (no translation): for directions and sizes.
    Vec2 applyToVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // The axis-aligned bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;

    // `this` applied after `first`: result(p) == this->apply(first.apply(p)).
    AffineTransform after(const AffineTransform& first) const;
    // The inverse; a singular transform gives the identity.
    AffineTransform inverted() const;

    AffineTransform translated(float x, float y) const;
    AffineTransform scaled(float sx, float sy) const;
    // Rotated by `radians` counter-clockwise, applied before this transform.
    AffineTransform rotated(float radians) const;

    bool operator==(const AffineTransform& o) const
    {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    bool operator!=(const AffineTransform& o) const { return !(*this == o); }

    static const AffineTransform IDENTITY;
};

}  // namespace engine
