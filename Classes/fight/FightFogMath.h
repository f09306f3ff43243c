// The fog's clear circle from frame to frame: it opens toward the day radius, closes toward the
// fighter's view, and follows the view by night. The steps are per frame, not per second. And the
// visibility level a bush or the hiding status gives a fighter.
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

// Visibility levels as the fighter's `setTranslucent` takes them: 0 hidden, 1 half, 2 opaque.
constexpr int LEVEL_HIDDEN = 0;
constexpr int LEVEL_HALF = 1;
constexpr int LEVEL_OPAQUE = 2;

// The own fighter: half in a bush or while hiding, else opaque.
int ownLevel(bool inBush, bool hiding);
// Another fighter as the own one sees it: in a bush half when the own fighter is in one too or it is a
// teammate, else hidden; outside bushes opaque; hiding overrides both (half for a teammate, hidden for
// anyone else).
int memberLevel(bool inBush, bool meInBush, bool teammate, bool hiding);

}  // namespace FightFogMath
