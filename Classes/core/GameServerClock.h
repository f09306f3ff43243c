// The server clock: the server time of the last received frame, advanced by the local monotonic clock.
#pragma once

#include <mutex>

// Written by the frame decoder on the network thread and read on the main thread; the pair of
// remembered times changes as one unit under the clock's own lock.
class GameServerClock {
public:
    // Starts at the wall-clock time of construction.
    GameServerClock();

    // Remembers `seconds` as the server's time now. Any thread.
    void setServerTime(int seconds);
    // The remembered server time plus the whole seconds elapsed since it was remembered. Changing the
    // wall clock does not move it. Any thread.
    int getPreciseServerTime() const;

private:
    mutable std::mutex m_mutex;
    int m_serverTime;
    double m_recordedAt;  // monotonic seconds
};
