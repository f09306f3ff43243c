// The steering rule of controlled skill effects.
#include "fight/FightPushRules.h"

#include "core/GameComm.h"

namespace FightPushRules {

int steeringFor(float x, float y, float effectDirection, int current)
{
    if (x == 0 && y == 0) return current;
    float angle = GameComm::getAngleBetweenToPoint(engine::Vec2(0, 0), engine::Vec2(x, y));
    if (angle < 0) angle += 360;
    // Effect at 10, stick at 350: d is 340, so +1, turning across zero. Effect at 350, stick at
    // 10: d is -340, so -1.
    const float d = angle - effectDirection;
    if (d < -180) return -1;
    if (d < 0) return 1;
    if (d <= 180) return -1;
    return 1;
}

}  // namespace FightPushRules
