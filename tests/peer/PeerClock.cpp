// The peer's clock: steady or stepped.
#include "tests/peer/PeerClock.h"

namespace qvpeer {

// Gives the steady clock's time until useSteps is called, and from then on a stored nanosecond
// count that only advance moves.
PeerClock::TimePoint PeerClock::now() const
{
    if (!stepped()) return std::chrono::steady_clock::now();
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(
        std::chrono::nanoseconds(m_steppedNs.load(std::memory_order_acquire))));
}

void PeerClock::useSteps()
{
    if (stepped()) return;
    const auto start = std::chrono::steady_clock::now().time_since_epoch();
    // The start time is stored before the flag is raised, so a thread that sees the flag never
    // reads the initial 0.
    m_steppedNs.store(std::chrono::duration_cast<std::chrono::nanoseconds>(start).count(), std::memory_order_release);
    m_stepped.store(true, std::memory_order_release);
}

void PeerClock::advance(std::chrono::nanoseconds by)
{
    // Zero and negative steps are ignored, so stepped time never runs backwards.
    if (stepped() && by.count() > 0) m_steppedNs.fetch_add(by.count(), std::memory_order_acq_rel);
}

}  // namespace qvpeer
