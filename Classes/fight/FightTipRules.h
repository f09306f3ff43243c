// Where a battle tip waits and where it shows, how long a countdown tip lasts and where its timer sits.
#pragma once

#include "engine/base/Geometry.h"

namespace FightTipRules {

// The four screen positions.
enum Group { GROUP_A = 0, GROUP_B = 1, GROUP_C = 2, GROUP_D = 3, GROUP_COUNT = 4 };

// The queue a tip without a countdown waits in.
int queueOf(int type);
// The position whose layers show a tip of `type`. A waiting tip is released when that position's tip
// layer is free, so each shown tip keeps its full time (types 1 and 2 wait in the other position's
// queue but never cut short the tip shown where they go).
int displayOf(int type);

constexpr int DEFAULT_COUNTDOWN = 5;
// The countdown's length in seconds: until `disappeartime` when both it and `showtime` are present and
// above 0 (-1, drop the tip, when that is less than a second away), else 5 seconds.
int countdownSeconds(bool hasShowtime, int showtime, bool hasDisappear, int disappeartime, int serverNow);

// A countdown's timer beside its text (the text's position is its centre, or its bottom-left for types
// 3 and 4): left of the text for type 2, over the text's right end for types 3 and 4, right of the
// text for every other type.
struct TimerPlace {
    engine::Vec2 anchor;
    engine::Vec2 position;
};
TimerPlace timerPlace(int type, const engine::Vec2& textAt, const engine::Size& text, const engine::Size& timer);

}  // namespace FightTipRules
