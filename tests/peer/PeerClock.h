// The time the peer's scripted work runs on: the steady clock, or a test's clock that moves only
// when the test advances it, so that a loaded machine delays the script in wall time only.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace qvpeer {

class PeerClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    // The steady clock's time, or the stepped time. Any thread.
    TimePoint now() const;
    // From now on the time moves only by advance(), starting where the steady clock stands.
    void useSteps();
    bool stepped() const { return m_stepped.load(std::memory_order_acquire); }
    // Moves the stepped time on by `by`; nothing when not stepped.
    void advance(std::chrono::nanoseconds by);

private:
    std::atomic<bool> m_stepped{false};
    std::atomic<int64_t> m_steppedNs{0};  // since the steady clock's epoch
};

}  // namespace qvpeer
