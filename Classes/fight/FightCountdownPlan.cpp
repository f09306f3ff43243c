// The match countdown's decision table.
#include "fight/FightCountdownPlan.h"

#include <cstdlib>

namespace {

// A running timer at 60 is left alone for a remaining time of 62, but set anew for 63.
void planTimer(int remaining, const FightCountdownState& state, FightCountdownPlan& plan)
{
    plan.value = remaining;
    if (!state.hasTimer)
        plan.timer = FightCountdownPlan::Timer::Create;
    else if (std::abs(remaining - state.timerValue) > 2)
        plan.timer = FightCountdownPlan::Timer::SetFrom;
}

}  // namespace

FightCountdownPlan planCountdown(int remaining, const FightCountdownState& state)
{
    FightCountdownPlan plan;
    plan.value = remaining;
    if (remaining <= 0) return plan;
    if (state.hasNumber) {
        const int off = std::abs(remaining - state.numberValue);
        if (off <= 1) return plan;
        if (remaining <= 10) {
            plan.removeTimer = state.hasTimer;
            // A difference of exactly 2 leaves the number as it is, though a leftover timer is
            // still removed.
            if (off > 2) plan.number = FightCountdownPlan::Number::Show;
            return plan;
        }
        // The time has moved back above ten: a number at 9 with 20 remaining gives way to a timer.
        plan.removeNumber = true;
        FightCountdownState rest = state;
        rest.hasNumber = false;
        planTimer(remaining, rest, plan);
        return plan;
    }
    // This test precedes the switch to the number, so a timer at 11 stays when 10 remain, while
    // one at 14 with 9 remaining is replaced.
    if (state.hasTimer && std::abs(remaining - state.timerValue) <= 1) return plan;
    if (remaining <= 10) {
        plan.removeTimer = state.hasTimer;
        plan.number = FightCountdownPlan::Number::Create;
        return plan;
    }
    planTimer(remaining, state, plan);
    return plan;
}
