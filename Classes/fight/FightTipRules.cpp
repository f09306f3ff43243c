/*
 * Maps a tip's type to its queue, its screen position and its timer's place, and works out a
 * countdown's length, all from the arguments alone.
 */
#include "fight/FightTipRules.h"

namespace FightTipRules {

int queueOf(int type)
{
    switch (type) {
    case 0:
        return GROUP_A;
    case 1:
        return GROUP_B;
    case 2:
        return GROUP_A;
    case 5:
        return GROUP_D;
    default:
        return GROUP_C;
    }
}

// Differs from queueOf for two types: type 1 waits in B but shows in A, type 2 waits in A but
// shows in B.
int displayOf(int type)
{
    switch (type) {
    case 0:
        return GROUP_A;
    case 1:
        return GROUP_A;
    case 2:
        return GROUP_B;
    case 5:
        return GROUP_D;
    default:
        return GROUP_C;
    }
}

int countdownSeconds(bool hasShowtime, int showtime, bool hasDisappear, int disappeartime, int serverNow)
{
    if (hasShowtime && showtime > 0 && hasDisappear && disappeartime > 0) {
        const int left = disappeartime - serverNow;
        // With disappeartime 110, a server time of 107 gives 3 and 110 gives -1.
        return left < 1 ? -1 : left;
    }
    return DEFAULT_COUNTDOWN;
}

TimerPlace timerPlace(int type, const engine::Vec2& at, const engine::Size& text, const engine::Size& timer)
{
    // The anchor is the timer's right edge: text 100 wide centred at x 200 puts that edge at 145.
    if (type == 2) return {engine::Vec2(1, 0.5f), engine::Vec2(at.x - text.width / 2 - 5, at.y)};
    if (type == 3 || type == 4)
        return {engine::Vec2(0, 0), engine::Vec2(at.x + text.width - timer.width / 2 - 4, at.y - 4)};
    // The anchor is the left edge here, 5 points past the text's right end.
    return {engine::Vec2(0, 0.5f), engine::Vec2(at.x + text.width / 2 + 5, at.y)};
}

}  // namespace FightTipRules
