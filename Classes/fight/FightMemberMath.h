// A fighter's pure rules, tabled by the tests without a scene: the dead-reckoning step that slides along
// buildings, the health bar's fill, numbers and ticks, the visibility levels, the status bits and what
// each shows, buff activation and placement, and the timings of a move skill.
#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace FightMemberMath {

// --- Dead reckoning ---------------------------------------------------------------------------------

// Seconds to advance in a frame of `dt`: 1 ms less in a battle with a latency display, the whole dt in
// the tutorial; never below 0, so the step never runs backwards.
float stepSeconds(float dt, bool withLatencyDisplay);
// The step (speed x t along `direction` degrees) from `from`, with the part that would carry the body
// into each of `buildings` (rectangles whose area meets the body circle at the stepped point) cancelled:
// the edge crossed by the line from a building's centre to `from` tells the side the fighter stands on.
engine::Vec2 slideStep(const engine::Vec2& from, float direction, float speed, float seconds,
                       const std::vector<engine::Rect>& buildings);
// The step of a fighter standing at `from`, cancelled against one building.
void cancelIntoBuilding(const engine::Vec2& from, const engine::Rect& building, engine::Vec2& step);

// --- Health bar -------------------------------------------------------------------------------------

// Fill in percent: hp x 100 / max, clamped to 0..100; an empty bar for a maximum of 0 or less.
float hpFill(int hp, int maxHp);
// Whether a change of the bar's HP by `delta` shows a rising number: losses for everyone, gains only on
// the local fighter; nothing for 0.
bool showsJumpNumber(int delta, bool localFighter);
// The HP one bar segment stands for.
constexpr int HP_PER_SEGMENT = 350;
// Segments of a bar of `maxHp`: whole 350s, one more for a remainder; 0 for a maximum of 0 or less.
int segmentCount(int maxHp);
// The x of each tick (segments - 1 of them) in a tick layer of `width`, for ticks `tickWidth` wide.
std::vector<float> tickPositions(int maxHp, float width, float tickWidth);

// --- Visibility -------------------------------------------------------------------------------------

// Opacity of a visibility level: 0 hidden, 1 half (150), 2 opaque (255); out-of-range levels count as 2.
uint8_t opacityOf(int translucentType);
// The level a fighter takes: a fighter of sprite 1014 vanishes while it runs a move skill.
int effectiveTranslucent(int requested, int spriteId, bool inMoveSkill);

// --- Status bits ------------------------------------------------------------------------------------

constexpr int STATUS_DEAD = 0x8;
constexpr int STATUS_TELEPORT = 0x10;
constexpr int STATUS_CLONE = 0x1000;
constexpr int TAG_DIE_EFFECT = 300002;
constexpr int TAG_TELEPORT_EFFECT = 300001;
constexpr int TAG_CLONE_NODE = 300009;

// What one status bit shows on a fighter. A holding bit keeps the fighter in place.
struct StatusEffect {
    int bit;
    int tag;
    const char* particle;        // null: no particle of its own
    const char* secondParticle;  // a second particle on a holder node, or null
    bool holding;
};
// The bits after death, in the order they are applied.
const std::vector<StatusEffect>& statusEffects();
// Whether `status` holds the fighter in place (death included).
bool isHeld(int status);

// --- Buffs ------------------------------------------------------------------------------------------

constexpr int TAG_BUFF_EFFECT_BASE = 400001;
// A buff row is active when every one of its bits is set in the fighter's buffs.
inline bool isBuffActive(int rowBits, int buffs)
{
    return (rowBits & buffs) == rowBits;
}
// Offset from the buff holder's origin by position type (r = body radius, direction in degrees).
engine::Vec2 buffOffset(int positionType, float radius, float direction);
// Position types 4 and 5 follow the direction every frame.
inline bool followsDirection(int positionType)
{
    return positionType == 4 || positionType == 5;
}

// --- Move skills ------------------------------------------------------------------------------------

// Timing of a move skill's action phase, in seconds.
struct MoveTiming {
    float extra;  // the wait before the fighter sets off
    float move;   // T: travel time to the target
    float after;  // the wait after arriving, up to the phase's end
    float phase;  // extra + action time: when the end phase starts
};
// `actionMs` and `maxMove` from the move-skill row; `distance` to the target; `extraSeconds` the 0.75 s
// of the long dash or 0. A rate of 0 or less (no reach or no time) arrives at once; waits never run
// below 0.
MoveTiming moveTiming(float distance, int actionMs, int maxMove, float extraSeconds);
// Milliseconds to seconds, clamped at 0.
float waitSeconds(int milliseconds);
// A particle name counts with more than 2 characters, a sound name with more than 5.
bool isParticleName(const std::string& name);
bool isSoundName(const std::string& name);

}  // namespace FightMemberMath
