// The server clock.
#include "core/GameServerClock.h"

#include "engine/base/Clock.h"

#include <cmath>

GameServerClock::GameServerClock()
    : m_serverTime(static_cast<int>(engine::clock().wallSeconds())), m_recordedAt(engine::clock().monotonicSeconds())
{
}

void GameServerClock::setServerTime(int seconds)
{
    const double now = engine::clock().monotonicSeconds();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_serverTime = seconds;
    m_recordedAt = now;
}

int GameServerClock::getPreciseServerTime() const
{
    // Read before the lock, so a setServerTime that gets in first can leave m_recordedAt later
    // than `now`; the elapsed time then counts as 0.
    const double now = engine::clock().monotonicSeconds();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Server time 1000 recorded at 5.2 and read at 7.9 gives floor(2.7) = 2, so 1002.
    const double elapsed = now > m_recordedAt ? std::floor(now - m_recordedAt) : 0.0;
    return static_cast<int>(static_cast<long long>(m_serverTime) + static_cast<long long>(elapsed));
}
