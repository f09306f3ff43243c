// Plain geometry value types in points: a 2D vector, a size and an axis-aligned rectangle.
#pragma once

#include <cmath>

namespace engine {

// Holds x and y without any check or rounding; the compound operators change the vector in place,
// while the others return a new one.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xx, float yy) : x(xx), y(yy) {}

    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    // There is no check for zero: dividing by 0 gives infinities or NaN, not an error.
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Vec2& operator*=(float s)
    {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, so results of rounded arithmetic may differ by a tiny amount; fuzzyEquals
    // takes a tolerance for those.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when lengths are only compared, for example against a squared radius.
    float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // Positive when `o` lies counter-clockwise from this vector: (1, 0) cross (0, 1) is 1, and
    // swapping them gives -1.
    float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // Unit vector in the same direction; the zero vector stays zero.
    Vec2 normalized() const
    {
        float len = length();
        // The test keeps a zero length from being divided by, which would give NaN components.
        return len > 0.0f ? Vec2(x / len, y / len) : Vec2();
    }
    // Angle of the vector in radians, counter-clockwise from +x.
    float angle() const { return std::atan2(y, x); }
    // Rotated counter-clockwise by `radians` about the origin.
    Vec2 rotated(float radians) const
    {
        // A quarter turn has c near 0 and s = 1, so (1, 0) becomes about (0, 1).
        float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    // True when both components differ by at most `tolerance`.
    bool fuzzyEquals(const Vec2& o, float tolerance) const
    {
        // Each axis is tested on its own, so the accepted area is a square: with tolerance 1, an
        // offset of (1, 1) passes although its length is about 1.41.
        return std::fabs(x - o.x) <= tolerance && std::fabs(y - o.y) <= tolerance;
    }

    // Only declared here, because Vec2 is still incomplete inside its own body; Geometry.cpp
    // defines them.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

inline Vec2 operator*(float s, const Vec2& v)
{
    return v * s;
}

// Negative extents are neither rejected nor clamped, so subtracting a larger size leaves negative
// values.
struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    Size operator*(float s) const { return {width * s, height * s}; }
    Size operator/(float s) const { return {width / s, height / s}; }
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }

    static const Size ZERO;
};

// Stores the minimum corner and the extent; the edge getters derive the rest and expect a size
// that is not negative. With a negative width getMaxX() is below getMinX(), and containsPoint()
// finds nothing inside.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width * 0.5f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height * 0.5f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(const Vec2& p) const
    {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // True when the rectangles overlap or touch.
    bool intersectsRect(const Rect& r) const
    {
        // Looks for a gap on either axis and negates the result. The strict comparisons make
        // touching count: (0, 0, 2, 2) and (2, 0, 1, 1) meet at x = 2, and 2 < 2 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // The smallest rectangle holding both.
    Rect unionWithRect(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }

    static const Rect ZERO;
};

}  // namespace engine
