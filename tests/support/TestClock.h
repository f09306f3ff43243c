// The test's own time for stepped frame loops: every frame advances the clocks that follow it by one
// fixed step, waits until nothing is in flight between the client and its peers, then runs the
// director's frame. Waits count frames, so a loaded machine changes the wall time and nothing else.
#pragma once

#include <functional>
#include <vector>

namespace testsupport {

// The fixed step of a frame: 60 frames a second.
constexpr float kFrameStep = 1.0f / 60;

class TestClock {
public:
    // Becomes the clock that stepFramesUntil() drives, until it is destroyed.
    TestClock();
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    // The clock that stepFramesUntil() drives: the newest one alive, or null.
    static TestClock* current();

    // `advance(seconds)` runs at the start of every frame: the engine's clock, the peer's script.
    void follow(std::function<void(double)> advance);
    // A frame waits until `settled()` holds (the peer has answered what it was sent), besides the
    // client's shared transport.
    void settleOn(std::function<bool()> settled);
    // Drops every follower and settle check (their owners are going away).
    void clear();

    // One frame of `dt` seconds.
    void step(float dt = kFrameStep);
    // Steps until `done` holds, at most `seconds` of test time (rounded up to whole frames; frames
    // of no time count as kFrameStep); whether `done` held at the end.
    bool runUntil(const std::function<bool()>& done, double seconds, float dt = kFrameStep);
    // Test time since this clock was made.
    double seconds() const { return m_seconds; }

private:
    void settle();

    std::vector<std::function<void(double)>> m_followers;
    std::vector<std::function<bool()>> m_settleChecks;
    TestClock* m_previous;
    double m_seconds = 0;
    bool m_settleTimedOut = false;
};

// Puts a started loopback peer's script (qvpeer::Peer) on `clock`, and makes every frame wait until
// the peer has answered what reached it and its answers have reached the client.
template <class LoopbackPeer> void keepTimeWith(TestClock& clock, LoopbackPeer& peer)
{
    peer.useTestClock();
    clock.follow([&peer](double seconds) { peer.advanceClock(seconds); });
    clock.settleOn([&peer] { return peer.settled(); });
}

}  // namespace testsupport
