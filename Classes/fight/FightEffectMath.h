// A skill effect's figures as plain functions: its lifetime plan from its record, the anchor offset,
// the steering turn and the link beam's box.
#pragma once

#include "engine/base/Geometry.h"

namespace FightEffectMath {

// How an effect ends on its own.
enum class Lifetime {
    Server,     // lasttime 0 or below: until the server removes it (or its particle completes)
    Returning,  // flies out for half its lifetime, back to its caster for the other half
    Flying,     // flies its distance; ends at the flight's end or at lasttime, whichever comes first
    Lasting,    // stays for lasttime
    Particle,   // self-destroying with a particle: ends when the particle completes
};

struct Plan {
    Lifetime kind = Lifetime::Server;
    float flySeconds = 0;  // the outward flight (Returning: half the lifetime)
    float endSeconds = 0;  // removal, measured from the start (0: none of its own)
};

Plan planOf(int distance, int speed, int lasttime, int isfollow, bool selfDestroyWithParticle);
// The offset of the effect's point from the push point by `anchor` (1 left, 2 bottom, 3 right, 4 top,
// other centre) for an effect `length` x `wide`, rotated by `direction` degrees about (1, 0).
engine::Vec2 anchorOffset(int anchor, int length, int wide, float direction);
// The direction after `dt` seconds of steering `steer` (-1 counter-clockwise, +1 clockwise) at
// `rotateSpeed` degrees per second; unchanged for steer 0 or a speed of 0 or less.
float steered(float direction, int steer, int rotateSpeed, float dt);
// The link beam's clip box for a target `v` away from the source: (2|v.x|, 2|v.y|), each side at
// least 100 (a side of 100 or less becomes 100).
engine::Size linkBox(const engine::Vec2& v);

}  // namespace FightEffectMath
