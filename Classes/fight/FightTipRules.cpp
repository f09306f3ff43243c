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
        return left < 1 ? -1 : left;
    }
    return DEFAULT_COUNTDOWN;
}

}  // namespace FightTipRules
