// The fog's clear circle from frame to frame: it opens toward the day radius, closes toward the
// fighter's view, and follows the view by night. The steps are per frame, not per second.
#pragma once

namespace FightFogMath {

constexpr int OPEN_STEP = 4;
constexpr int CLOSE_STEP = -4;
constexpr int SWITCH_STEP = 10;
constexpr float DAY_MARGIN = 300;

// The radius by day: half the window width and a margin, so the hole covers the whole window.
inline float dayRadius(float windowWidth)
{
    return windowWidth / 2 + DAY_MARGIN;
}

struct State {
    float radius = 0;
    int step = 0;
};

// One frame; `clearTexture` is set when the fog has fully opened by day and its texture must be wiped.
State advance(State state, bool night, float dayRadius, float viewRadius, bool* clearTexture);

}  // namespace FightFogMath
