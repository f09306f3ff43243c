// The skill buttons' rules.
#include "fight/FightSkillRules.h"

#include "data/QuorGameObjAppearType.h"

#include <algorithm>
#include <cmath>

namespace FightSkillRules {

// Action 0 starts a use, and cdType picks the phase that follows it. A skill of cdType 1 goes to
// STATUS_TIME_DOWN on action 0 and to STATUS_COOLDOWN on action 1, while the same action 1 for
// another cdType leaves the button ready.
int statusAfterPush(int current, int action, int cdType)
{
    switch (action) {
    case 0:
        if (cdType == 1) return STATUS_TIME_DOWN;
        if (cdType == 2) return STATUS_EXPLODE;
        return STATUS_COOLDOWN;
    case 1:
        return cdType == 1 ? STATUS_COOLDOWN : STATUS_READY;
    case 2:
        return cdType == 2 ? STATUS_COOLDOWN : STATUS_READY;
    default:
        return current;
    }
}

// STATUS_CHARGING falls to the default, so releasing a charged button sends 0 just like a ready
// one.
int actionForStatus(int status)
{
    switch (status) {
    case STATUS_TIME_DOWN:
        return 1;
    case STATUS_EXPLODE:
        return 2;
    case STATUS_COOLDOWN:
        return -1;
    default:
        return 0;
    }
}

bool isDrag(const engine::Vec2& start, const engine::Vec2& now)
{
    const float dx = now.x - start.x;
    const float dy = now.y - start.y;
    // Comparing squares avoids a root. The test is strict: a move of 12 by 16 gives 400 against
    // 400 and is not yet a drag.
    return dx * dx + dy * dy > DRAG_THRESHOLD * DRAG_THRESHOLD;
}

int directionOf(const engine::Vec2& delta)
{
    // The factor turns radians into degrees and the cast drops the fraction. A zero delta gives 0.
    return static_cast<int>(std::atan2(delta.y, delta.x) * 57.29578f);
}

engine::Vec2 keepWithin(const engine::Vec2& point, const engine::Vec2& centre, float radius)
{
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // The second test keeps a point on the centre from dividing by zero when the radius is
    // negative.
    if (length <= radius || length <= 0) return point;
    // An offset of (30, 40) with radius 25 has length 50, so k is 0.5 and the result lies at (15,
    // 20) from the centre.
    const float k = std::max(radius, 0.0f) / length;
    return engine::Vec2(centre.x + dx * k, centre.y + dy * k);
}

bool bulletTipDue(int now, int lastTip)
{
    // After a tip at second 10, second 12 is still too early and 13 is the first that passes.
    return now - BULLET_TIP_SECONDS > lastTip;
}

float chargeSeconds(const QuorGameObjAppearType* appear)
{
    if (!appear || appear->perdis <= 0) return 0;
    return std::max(0.0f, static_cast<float>(appear->maxdis - appear->mindis) / static_cast<float>(appear->perdis));
}

float chargeReach(const QuorGameObjAppearType* appear, float holdSeconds)
{
    if (!appear) return 0;
    return std::min(static_cast<float>(appear->mindis) + holdSeconds * static_cast<float>(appear->perdis),
                    static_cast<float>(appear->maxdis));
}

}  // namespace FightSkillRules
