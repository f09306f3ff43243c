// The tutorial battle's pure rules: the dots of the line that leads the player to the current target,
// the touch test between a tutorial item and a fighter, and where a speech bubble's pointer goes.
#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace FightGuideMath {

// Shorter lines than this draw no dots.
constexpr float MIN_LINE = 100;
// An item without size is reached as a square this wide.
constexpr float DEFAULT_ITEM_SIZE = 120;

// The centres of the dots, along a line of length `distance`, of dots `dotWidth` wide: the first 50
// points after the fighter are left free, then one dot every dotWidth + 30 while the dot ends within
// the line. Empty under MIN_LINE (or for a dot without width).
std::vector<float> lineDots(float distance, float dotWidth);

// Whether the rectangle of `itemSize` centred on `itemCentre` (a size without area counts as
// DEFAULT_ITEM_SIZE square) meets the circle of `radius` around `circleCentre`.
bool itemTouches(const engine::Vec2& itemCentre, const engine::Size& itemSize, const engine::Vec2& circleCentre,
                 float radius);

// Where a speech bubble's pointer (of height `pointerHeight`) sits on a bubble of `bubble` size, and its
// turn in degrees: side 0 left, 1 right, 2 below, any other above.
struct Pointer {
    engine::Vec2 position;
    float rotation = 0;
};
Pointer tipPointer(int side, const engine::Size& bubble, float pointerHeight);

}  // namespace FightGuideMath
