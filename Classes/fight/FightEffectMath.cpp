// A skill effect's figures.
#include "fight/FightEffectMath.h"

#include <algorithm>
#include <cmath>

namespace FightEffectMath {

Plan planOf(int distance, int speed, int lasttime, int isfollow, bool selfDestroyWithParticle)
{
    Plan plan;
    if (lasttime <= 0) return plan;
    // A flight needs both a distance and a speed. For isfollow 2 the lifetime alone sets the
    // timing: 3000 ms gives 1.5 s out and 3 s in all. Otherwise 600 at speed 300 flies for 2 s,
    // but a lasttime of 1500 ends it at 1.5 s.
    if (distance > 0 && speed > 0) {
        if (isfollow == 2) {
            plan.kind = Lifetime::Returning;
            plan.flySeconds = lasttime / 2000.0f;
            plan.endSeconds = 2 * plan.flySeconds;
            return plan;
        }
        plan.kind = Lifetime::Flying;
        plan.flySeconds = static_cast<float>(distance) / static_cast<float>(speed);
        plan.endSeconds = std::min(plan.flySeconds, lasttime / 1000.0f);
        return plan;
    }
    if (selfDestroyWithParticle) {
        // endSeconds stays 0, as the particle decides the end.
        plan.kind = Lifetime::Particle;
        return plan;
    }
    plan.kind = Lifetime::Lasting;
    plan.endSeconds = lasttime / 1000.0f;
    return plan;
}

engine::Vec2 anchorOffset(int anchor, int length, int wide, float direction)
{
    engine::Vec2 o;
    switch (anchor) {
    case 1:
        o = engine::Vec2(-length / 2.0f, 0);
        break;
    case 2:
        o = engine::Vec2(0, -wide / 2.0f);
        break;
    case 3:
        o = engine::Vec2(length / 2.0f, 0);
        break;
    case 4:
        o = engine::Vec2(0, wide / 2.0f);
        break;
    default:
        // A centred effect has no offset, so it skips the rotation.
        return o;
    }
    // The rotation turns about (1, 0), as the effect data were tuned with.
    const float a = direction * 0.0174533f;
    // With anchor 3, length 100 and direction 90, the offset (50, 0) becomes dx 49 and turns into
    // about (1, 49).
    const float dx = o.x - 1;
    const float dy = o.y;
    return engine::Vec2(1 + dx * std::cos(a) - dy * std::sin(a), dx * std::sin(a) + dy * std::cos(a));
}

float steered(float direction, int steer, int rotateSpeed, float dt)
{
    if (steer == 0 || rotateSpeed <= 0) return direction;
    // Only the sign of steer counts, and the result is not wrapped: 350 turned by 45 gives 395.
    return steer < 0 ? direction + dt * rotateSpeed : direction - dt * rotateSpeed;
}

engine::Size linkBox(const engine::Vec2& v)
{
    const float w = 2 * std::fabs(v.x);
    const float h = 2 * std::fabs(v.y);
    return engine::Size(w <= 100 ? 100 : w, h <= 100 ? 100 : h);
}

}  // namespace FightEffectMath
