// How the battle reads the values of its pushes: stop directions, points a fighter accepts, points
// inside the map, and the steering side of the joystick against a controlled effect's direction.
#pragma once

#include "engine/base/Geometry.h"

namespace FightPushRules {

// A move push's direction means "stopped" when, read as unsigned, it is above 360 (-1 included).
inline bool isStopDirection(int direction)
{
    return static_cast<unsigned>(direction) > 360u;
}
// A fighter keeps directions 0..360 and ignores others.
inline bool isUsableDirection(float direction)
{
    return direction >= 0 && direction <= 360;
}
// A fighter ignores points with x or y of 0 or below (an absent point reads as (0, 0)).
inline bool isUsablePoint(const engine::Vec2& point)
{
    return point.x > 0 && point.y > 0;
}
// A position correction inside the map (edges included); the first one outside ends the push.
inline bool isInsideMap(const engine::Vec2& point, const engine::Size& map)
{
    return point.x >= 0 && point.x <= map.width && point.y >= 0 && point.y <= map.height;
}

// The steering value (-1, 0 or +1) for the joystick vector (x, y) against an effect turned to
// `effectDirection` degrees: `current` when the stick rests; otherwise the side that turns the effect
// toward the stick. Angles come in [-90, 270) and [-180, 180]; negatives count plus 360.
int steeringFor(float x, float y, float effectDirection, int current);

}  // namespace FightPushRules
