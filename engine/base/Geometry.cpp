/*
 * Defines the constants that Geometry.h declares and the union of two rectangles.
 */
#include "engine/base/Geometry.h"

#include <algorithm>

namespace engine {

// The constructors are constexpr, so these constants are ready before other files' dynamic
// initialisers run.
const Vec2 Vec2::ZERO(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_MIDDLE(0.5f, 0.5f);
const Vec2 Vec2::ANCHOR_BOTTOM_LEFT(0.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_LEFT(0.0f, 1.0f);
const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT(1.0f, 0.0f);
const Vec2 Vec2::ANCHOR_TOP_RIGHT(1.0f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_LEFT(0.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT(1.0f, 0.5f);
const Vec2 Vec2::ANCHOR_MIDDLE_TOP(0.5f, 1.0f);
const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM(0.5f, 0.0f);

const Size Size::ZERO(0.0f, 0.0f);

const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);

// Works on outer edges, so a gap is included: (0, 0, 2, 2) with (5, 5, 1, 1) gives (0, 0, 6, 6).
Rect Rect::unionWithRect(const Rect& r) const
{
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

}  // namespace engine
