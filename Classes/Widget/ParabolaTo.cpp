/*
 * Turns two points, a height and an angle into a cubic Bezier configuration and wraps the
 * resulting move in an easing action.
 */
#include "Widget/ParabolaTo.h"

#include <cmath>

engine::BezierConfig ParabolaTo::makeConfig(engine::Vec2 from, engine::Vec2 to, float height, float angleDegrees)
{
    double dx = static_cast<double>(to.x) - from.x;
    float c = std::cos(static_cast<float>(angleDegrees * 3.14159 / 180));
    engine::BezierConfig config;
    config.controlPoint1.x = static_cast<float>(from.x + dx * 0.25);
    // The cosine multiplies the absolute x of the control point, not its distance from the start.
    // From (100, 50) to (300, 50) with height 80 and 60 degrees, the points are about (150, 205)
    // and (200, 230).
    config.controlPoint1.y = from.y + height + c * config.controlPoint1.x;
    config.controlPoint2.x = static_cast<float>(from.x + dx * 0.5);
    config.controlPoint2.y = from.y + height + c * config.controlPoint2.x;
    config.endPosition = to;
    return config;
}

engine::EaseInOut* ParabolaTo::create(float duration, engine::Vec2 from, engine::Vec2 to, float height,
                                      float angleDegrees)
{
    return engine::EaseInOut::create(engine::BezierTo::create(duration, makeConfig(from, to, height, angleDegrees)),
                                     1.0f);
}
