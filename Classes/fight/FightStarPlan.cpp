/*
 * Turns a change of grade and stars into timed steps without touching a node. oldRow plans the row
 * of the grade held before, newRow the row that follows when the grade changed, and timeline joins
 * both into absolute times. Step delays count from the start of their own row, so the second row
 * has to be shifted by the first one's duration. Everything is computed from the arguments and no
 * state is kept between calls.
 */
#include "fight/FightStarPlan.h"

#include <algorithm>

namespace FightStarPlan {

namespace {

// Delays grow from step to step within a row, so the last step is also the last to end.
void finish(Phase& phase, float waitWithoutStars)
{
    phase.duration = phase.steps.empty() ? waitWithoutStars : phase.steps.back().end();
}

// Lights slots from up to but not including to. From 1 to 3 gives slot 1 at 1.0 s and slot 2 at
// 1.5 s; nothing is added when from is not below to.
void light(Phase& phase, int from, int to, float scaleTime)
{
    float delay = FIRST_DELAY;
    for (int i = from; i < to; ++i) {
        phase.steps.push_back({i, true, delay, scaleTime});
        delay += NEXT_DELAY;
    }
}

// Both ends are included and the highest slot goes first. With from below downTo no step is added.
void putOut(Phase& phase, int from, int downTo)
{
    float delay = FIRST_DELAY;
    for (int i = from; i >= downTo; --i) {
        phase.steps.push_back({i, false, delay, 0});
        delay += NEXT_DELAY;
    }
}

}  // namespace

int clampStars(const Grade& grade, int stars)
{
    if (grade.type == COUNT_GRADE_TYPE) return std::max(0, stars);
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    return std::clamp(stars, 0, std::max(0, grade.slots));
}

Phase oldRow(const Grade& before, int perGrade, int perStar, int curGrade, int curStar)
{
    Phase phase;
    const int n = before.type == COUNT_GRADE_TYPE ? 0 : std::max(0, before.slots);
    const int per = clampStars(before, perStar);
    phase.lit = per;
    // The phase still has its defaults here, so the buttons come at once.
    if (perGrade == curGrade && perStar == curStar) return phase;
    if (before.type == COUNT_GRADE_TYPE) {
        phase.next = perGrade == curGrade ? Next::BUTTONS : Next::NEW_GRADE;
        phase.duration = 0.5f;
        return phase;
    }
    if (perGrade < curGrade) {
        // A promotion first fills the old row: with 3 slots and 1 star, slots 1 and 2 light at 1.0
        // s and 1.5 s and the row ends at 2.0 s.
        light(phase, per, n, 0.5f);
        phase.next = Next::NEW_GRADE;
    } else if (curGrade < perGrade) {
        putOut(phase, per - 1, 0);
        phase.next = Next::NEW_GRADE;
    } else {
        const int cur = std::clamp(curStar, 0, n);
        // If clamping makes both counts equal, putOut adds nothing and finish uses the plain wait.
        if (per < cur)
            light(phase, per, cur, 0.5f);
        else
            putOut(phase, per - 1, cur);
        phase.next = Next::BUTTONS;
    }
    finish(phase, NO_STAR_WAIT);
    return phase;
}

Phase newRow(const Grade& after, bool demotion, int curStar)
{
    Phase phase;
    phase.next = Next::BUTTONS;
    if (after.type == COUNT_GRADE_TYPE) {
        phase.lit = std::max(0, curStar);
        phase.duration = 0.3f;
        return phase;
    }
    const int n = std::max(0, after.slots);
    const int cur = clampStars(after, curStar);
    if (demotion) {
        phase.lit = n;
        // A demotion starts from a full row and drops to the current count: 3 slots and 1 star put
        // out slots 2 and 1.
        putOut(phase, n - 1, cur);
    } else {
        light(phase, 0, cur, 0.3f);
    }
    finish(phase, NO_STAR_WAIT);
    return phase;
}

Timeline timeline(const Grade& before, const Grade& after, int perGrade, int perStar, int curGrade, int curStar)
{
    Timeline out;
    auto add = [&out](const Phase& phase, float start) {
        for (const Step& s : phase.steps) (s.won ? out.wonAt : out.lostAt).push_back(start + s.delay);
    };
    const Phase first = oldRow(before, perGrade, perStar, curGrade, curStar);
    add(first, 0);
    if (first.next == Next::BUTTONS) {
        out.buttonsAt = first.duration;
        return out;
    }
    out.newGradeAt = first.duration;
    // A lower current grade number is what makes this a demotion.
    const Phase second = newRow(after, curGrade < perGrade, curStar);
    add(second, out.newGradeAt);
    out.buttonsAt = out.newGradeAt + second.duration;
    return out;
}

}  // namespace FightStarPlan
