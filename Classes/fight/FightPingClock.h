// The latency display's timing: the probe's send time, the wait, the provisional figure shown while an
// answer is late and the measured one-way latency. Kept apart from the node so that it can be stepped.
#pragma once

class FightPingClock {
public:
    // Past this wait an unanswered probe is given up, so that a lost answer (or a send that got lost in
    // a reconnect) does not stop the probing for the rest of the battle.
    static constexpr int GIVE_UP_MS = 10000;
    // Between these waits a provisional figure is shown every PROVISIONAL_EVERY_MS.
    static constexpr int PROVISIONAL_FROM_MS = 50;
    static constexpr int PROVISIONAL_TO_MS = 9999;
    static constexpr int PROVISIONAL_EVERY_MS = 2000;

    // Advances the clock by `dt` seconds. Returns the provisional figure to show (the time waited so far)
    // or -1 when the shown figure stays.
    int step(float dt);
    // True when a probe may be sent now (none is out).
    bool mayProbe() const { return !waiting; }
    // The probe was handed over: `sent` is false when the send failed, and then nothing is awaited.
    void onProbe(bool sent);
    // An answer arrived; returns half the round trip since the last send (the new figure).
    int onAnswer();

    int clock = 0;
    int sentAt = 0;
    bool waiting = false;
    int sinceShown = 0;
};
