// What the match countdown does with a new remaining time: the minutes-and-seconds timer runs while
// more than 10 seconds remain, the big number counts the last ten; small differences (1 s for the
// number, 2 s for the timer) are not corrected, so the display does not jump back and forth.
#pragma once

struct FightCountdownState {
    bool hasNumber = false;
    int numberValue = 0;
    bool hasTimer = false;
    int timerValue = 0;
};

struct FightCountdownPlan {
    enum class Number { Keep, Show, Create };
    enum class Timer { Keep, Create, SetFrom };
    bool removeTimer = false;
    bool removeNumber = false;
    Number number = Number::Keep;  // Show / Create: the number shows `value` and counts on from it
    Timer timer = Timer::Keep;     // Create / SetFrom: the timer counts from `value` down to 10
    int value = 0;

    bool changesNothing() const
    {
        return !removeTimer && !removeNumber && number == Number::Keep && timer == Timer::Keep;
    }
};

// `remaining` = end time - server time, in seconds.
FightCountdownPlan planCountdown(int remaining, const FightCountdownState& state);
