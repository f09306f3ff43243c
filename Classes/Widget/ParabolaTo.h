// An arc-shaped move: a cubic Bezier move from a start point to an end point whose control points
// are lifted by a height and bent by an angle, run with ease-in-out timing.
#pragma once

#include "engine/actions/ActionBezier.h"
#include "engine/actions/ActionEase.h"
#include "engine/base/Geometry.h"

class ParabolaTo {
public:
    // The move of `duration` seconds to `to` for a node standing at `from` (autoreleased).
    static engine::EaseInOut* create(float duration, engine::Vec2 from, engine::Vec2 to, float height,
                                     float angleDegrees);
    // Its path: control points at a quarter and half of the way in x, lifted by `height` plus
    // cos(angle) times their x.
    static engine::BezierConfig makeConfig(engine::Vec2 from, engine::Vec2 to, float height, float angleDegrees);

    ParabolaTo() = delete;
};
