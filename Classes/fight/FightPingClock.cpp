/*
 * Counts time in whole milliseconds and derives from it when to show a provisional wait, give up
 * on a probe or report a latency.
 */
#include "fight/FightPingClock.h"

int FightPingClock::step(float dt)
{
    const int ms = static_cast<int>(dt * 1000);
    clock = static_cast<int>(clock + dt * 1000);
    if (!waiting) return -1;
    const int waited = clock - sentAt;
    if (waited >= GIVE_UP_MS) {
        waiting = false;
        return -1;
    }
    if (waited < PROVISIONAL_FROM_MS || waited > PROVISIONAL_TO_MS) return -1;
    sinceShown += ms;
    if (sinceShown <= PROVISIONAL_EVERY_MS) return -1;
    sinceShown = 0;
    return waited;
}

void FightPingClock::onProbe(bool sent)
{
    sinceShown = 0;
    sentAt = clock;
    waiting = sent;
}

// Sent at 1000 and answered at 1080 gives 40.
int FightPingClock::onAnswer()
{
    waiting = false;
    return (clock - sentAt) / 2;
}
