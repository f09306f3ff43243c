// The aim indicator's figures.
#include "fight/FightAimMath.h"

#include <algorithm>
#include <cmath>

namespace FightAimMath {

float indicatorOffset(int indicate, int appearType, float arrowHalf, int length, int wide, int distance)
{
    // A type outside 0 to 4 falls to the default case and serves as the distance itself, so type
    // 120 gives 120 and arrowHalf plays no part.
    float d = 0;
    switch (appearType) {
    case 0:
    case 4:
        d = 0;
        break;
    case 1:
        d = arrowHalf;
        break;
    case 2:
        d = arrowHalf + length / 2.0f;
        break;
    case 3:
        d = arrowHalf + wide / 2.0f;
        break;
    default:
        d = static_cast<float>(appearType);
        break;
    }
    // This half is taken in whole numbers, unlike the halves above: type 2 with arrowHalf 10,
    // length 101 and distance 60 gives 10 + 50.5 + 50 = 110.5.
    if (indicate == INDICATE_BOX) d += static_cast<float>(std::max(length, distance) / 2);
    return d;
}

engine::Vec2 ahead(const engine::Vec2& origin, float offset, int direction)
{
    const float a = static_cast<float>(direction) * 0.017453292f;
    return engine::Vec2(origin.x + offset * std::cos(a), origin.y + offset * std::sin(a));
}

int nearestDirection(const engine::Vec2& me, const std::vector<engine::Vec2>& enemies, int fallback)
{
    const engine::Vec2* best = nullptr;
    float bestDistance = 0;
    for (const engine::Vec2& enemy : enemies) {
        const float dx = enemy.x - me.x;
        const float dy = enemy.y - me.y;
        // Squared distances are enough, since they are only compared with each other.
        const float d = dx * dx + dy * dy;
        if (!best || d <= bestDistance) {
            best = &enemy;
            bestDistance = d;
        }
    }
    if (!best) return fallback;
    // The result lies between -180 and 180, and the cast drops the fraction: an enemy 3 right and
    // 4 up gives 53.13, so 53.
    return static_cast<int>(std::atan2(best->y - me.y, best->x - me.x) * 57.29578f);
}

}  // namespace FightAimMath
