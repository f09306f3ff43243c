// The result dialog's star animation as a plan: which star slots light up or go out, when, and what
// follows (the new grade, then the continue button). Star counts are clamped to the slots that exist.
#pragma once

#include <vector>

namespace FightStarPlan {

// A grade as the plan needs it: a grade of type 5 shows one star with a count instead of slots.
struct Grade {
    int type = 0;
    int slots = 0;
};

constexpr int COUNT_GRADE_TYPE = 5;
constexpr float FIRST_DELAY = 1.0f;
constexpr float NEXT_DELAY = 0.5f;
constexpr float FADE_OUT = 0.5f;
constexpr float NO_STAR_WAIT = 1.0f;

// One star's action: after `delay` it lights (sound 99, scaling in `scaleTime`) or goes out (sound 98,
// fading in FADE_OUT).
struct Step {
    int slot = 0;
    bool won = true;
    float delay = 0;
    float scaleTime = 0;
    float end() const { return delay + (won ? scaleTime : FADE_OUT); }
};

enum class Next { NEW_GRADE, BUTTONS };

// One row's animation: `lit` slots shown lit at its start, the steps, then `next` at `duration`
// (the end of the last step, or a plain wait when no star moves).
struct Phase {
    int lit = 0;
    std::vector<Step> steps;
    Next next = Next::BUTTONS;
    float duration = 0;
};

int clampStars(const Grade& grade, int stars);

// The old grade's row. For an unchanged grade and star count: no steps, BUTTONS at 0.
Phase oldRow(const Grade& before, int perGrade, int perStar, int curGrade, int curStar);
// The new grade's row (after a grade change).
Phase newRow(const Grade& after, bool demotion, int curStar);

// The whole timeline, for the sounds and the continue button: absolute times in seconds.
struct Timeline {
    std::vector<float> wonAt;   // sound 99
    std::vector<float> lostAt;  // sound 98
    float newGradeAt = -1;      // -1: no new grade row
    float buttonsAt = 0;
};
Timeline timeline(const Grade& before, const Grade& after, int perGrade, int perStar, int curGrade, int curStar);

}  // namespace FightStarPlan
