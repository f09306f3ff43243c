// Where the matchmaking overlay puts the head frames of the players matched so far: up to three in
// one row 145 apart at full scale, from four on three in a top row 130 apart and the rest centred in
// a second row below it.
#pragma once

#include "engine/base/Geometry.h"

namespace MatchHeadLayout {

constexpr float kOneRowStep = 145;
constexpr float kTwoRowStep = 130;

// The centre of frame `index` of `count` in a row node `rowWidth` wide, for frames whose bounding
// box is `frameHeight` high.
engine::Vec2 place(int index, int count, float rowWidth, float frameHeight);
// True when a row of `count` frames sets every frame's scale back to 1 before placing it.
inline bool resetsScale(int count)
{
    return count <= 3;
}

}  // namespace MatchHeadLayout
