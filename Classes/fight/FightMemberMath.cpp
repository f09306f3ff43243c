// A fighter's pure rules.
#include "fight/FightMemberMath.h"

#include "core/GameComm.h"

#include <algorithm>
#include <cmath>

namespace FightMemberMath {

namespace {

// Holds the calculations behind a fighter's movement, health bar, visibility, status, buffs and
// move-skill timing, without touching the scene. The functions work from their arguments alone and
// keep no state apart from one constant status table, so the order of calls does not matter.
// Movement chains three of them: stepSeconds gives the time, slideStep turns heading and speed
// into a step, and cancelIntoBuilding removes the part that runs into a wall.
constexpr float kDegreesToRadians = 0.0174533f;

}  // namespace

float stepSeconds(float dt, bool withLatencyDisplay)
{
    // A frame of 0.016 s counts as 0.015 s with the display; one of 0.0005 s would turn negative
    // and becomes 0.
    const float t = withLatencyDisplay ? dt - 0.001f : dt;
    return t > 0 ? t : 0.0f;
}

void cancelIntoBuilding(const engine::Vec2& from, const engine::Rect& b, engine::Vec2& step)
{
    const float x = b.origin.x, y = b.origin.y, w = b.size.width, h = b.size.height;
    const engine::Vec2 centre(x + w / 2, y + h / 2);
    // Each axis is tested against the edge the step would enter through. Take a 50 x 50 building
    // at (100, 100) and a fighter at (90, 125): the line from the centre (125, 125) crosses the
    // left edge, so a positive x is zeroed while y is kept.
    if (step.y < 0 && GameComm::detectIntersect(centre, from, engine::Vec2(x, y + h), engine::Vec2(x + w, y + h)))
        step.y = 0;
    if (step.y > 0 && GameComm::detectIntersect(centre, from, engine::Vec2(x, y), engine::Vec2(x + w, y))) step.y = 0;
    if (step.x > 0 && GameComm::detectIntersect(centre, from, engine::Vec2(x, y), engine::Vec2(x, y + h))) step.x = 0;
    if (step.x < 0 && GameComm::detectIntersect(centre, from, engine::Vec2(x + w, y), engine::Vec2(x + w, y + h)))
        step.x = 0;
}

engine::Vec2 slideStep(const engine::Vec2& from, float direction, float speed, float seconds,
                       const std::vector<engine::Rect>& buildings)
{
    const float s = speed * seconds;
    const float a = direction * kDegreesToRadians;
    // Heading 0 points along +x and 90 along +y. Speed 200 for 0.016 s at heading 0 gives (3.2,
    // 0).
    engine::Vec2 step(s * std::cos(a), s * std::sin(a));
    for (const engine::Rect& building : buildings) cancelIntoBuilding(from, building, step);
    return step;
}

float hpFill(int hp, int maxHp)
{
    if (maxHp <= 0) return 0;
    // Converted to float before multiplying, so large HP values cannot overflow an int and the
    // fraction survives: 420 of 500 gives 84.
    const float fill = static_cast<float>(hp) * 100.0f / static_cast<float>(maxHp);
    return std::min(100.0f, std::max(0.0f, fill));
}

bool showsJumpNumber(int delta, bool localFighter)
{
    if (delta == 0) return false;
    return delta < 0 || localFighter;
}

int segmentCount(int maxHp)
{
    if (maxHp <= 0) return 0;
    // 1000 HP gives 2 whole segments and a remainder of 300, so 3; exactly 700 gives 2.
    return maxHp / HP_PER_SEGMENT + (maxHp % HP_PER_SEGMENT ? 1 : 0);
}

std::vector<float> tickPositions(int maxHp, float width, float tickWidth)
{
    std::vector<float> xs;
    const int n = segmentCount(maxHp);
    if (n < 2) return xs;
    const float s = width / static_cast<float>(n);
    // Ticks stand only between segments, so none falls on the bar's end. With 1000 HP, width 90
    // and ticks 2 wide, the segments are 30 wide and the ticks lie at 31 and 61.
    for (int k = 0; k <= n - 2; ++k) xs.push_back(s * static_cast<float>(k + 1) + tickWidth / 2);
    return xs;
}

uint8_t opacityOf(int translucentType)
{
    switch (translucentType) {
    case 0:
        return 0;
    case 1:
        return 150;
    default:
        return 255;
    }
}

int effectiveTranslucent(int requested, int spriteId, bool inMoveSkill)
{
    return spriteId == 1014 && inMoveSkill ? 0 : requested;
}

const std::vector<StatusEffect>& statusEffects()
{
    static const std::vector<StatusEffect> table = {
        {STATUS_TELEPORT, TAG_TELEPORT_EFFECT, "role_1006_move1", nullptr, false},
        {0x1, 300006, "role_1004_move_buff", nullptr, true},
        {0x2, 300003, "xt_bd_buff", nullptr, true},
        {0x40, 300004, "role_1006_move", "role_1006_move1", true},
        {0x80, 300005, nullptr, nullptr, false},
        {0x200, 300007, "role_1019_move1", nullptr, true},
        {0x400, 300008, "role_1018_move", nullptr, false},
        {STATUS_CLONE, TAG_CLONE_NODE, nullptr, nullptr, false},
        {0x4000, 300010, "xj_bz_buff", nullptr, false},
        {0x8000, 300011, "xj_d_buff", nullptr, false},
        {0x10000, 300012, "dj_zlf_buff", nullptr, false},
    };
    return table;
}

bool isHeld(int status)
{
    // Death has no row in the table, so it needs its own test.
    if (status & STATUS_DEAD) return true;
    for (const StatusEffect& effect : statusEffects())
        if (effect.holding && (status & effect.bit)) return true;
    return false;
}

engine::Vec2 buffOffset(int positionType, float r, float direction)
{
    switch (positionType) {
    case 1:
        return engine::Vec2(0, r + 30);
    case 2:
        return engine::Vec2(0, -r);
    case 3:
        return engine::Vec2(r, 0);
    case 4: {
        const float a = direction * kDegreesToRadians;
        // The minus signs put the buff behind the fighter: radius 40 at heading 0 gives (-40, 0).
        return engine::Vec2(-r * std::cos(a), -r * std::sin(a));
    }
    default:
        return engine::Vec2(0, 0);
    }
}

float waitSeconds(int milliseconds)
{
    return milliseconds > 0 ? static_cast<float>(milliseconds) / 1000.0f : 0.0f;
}

MoveTiming moveTiming(float distance, int actionMs, int maxMove, float extraSeconds)
{
    MoveTiming timing;
    timing.extra = std::max(0.0f, extraSeconds);
    const float action = waitSeconds(actionMs);
    const float rate = action > 0 ? static_cast<float>(maxMove) / action : 0.0f;
    // Travel runs at the speed that covers maxMove in the action time. For distance 300, 500 ms,
    // maxMove 400 and extra 0.75, the rate is 800, so move is 0.375, after 0.125 and phase 1.25. A
    // longer distance lengthens move but not phase, and after stops at 0.
    timing.move = rate > 0 ? std::max(0.0f, distance) / rate : 0.0f;
    timing.after = std::max(0.0f, action - timing.move);
    timing.phase = timing.extra + action;
    return timing;
}

bool isParticleName(const std::string& name)
{
    return name.size() > 2;
}

bool isSoundName(const std::string& name)
{
    return name.size() > 5;
}

}  // namespace FightMemberMath
