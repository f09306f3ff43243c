// Stepped frames on the test's clock, settled against the client's transport and the peers.
#include "support/TestClock.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "net/SocketNetwork.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace testsupport {

namespace {

TestClock* g_current = nullptr;

// A settle waits on threads the test does not step: the client's network thread and the peer's. On a
// machine at load 100 a thread may wait seconds for a core, so the bound is wide; it only keeps a
// wedged peer from hanging the run, and a wait that gives up still ends on its frame count.
constexpr auto kSettleLimit = std::chrono::seconds(20);

bool transportIdle()
{
    SocketNetwork* network = SocketNetwork::peekSharedNetwork();
    return !network || network->idle();
}

}  // namespace

TestClock::TestClock() : m_previous(g_current)
{
    g_current = this;
}

TestClock::~TestClock()
{
    if (g_current == this) g_current = m_previous;
}

TestClock* TestClock::current()
{
    return g_current;
}

void TestClock::follow(std::function<void(double)> advance)
{
    m_followers.push_back(std::move(advance));
}

void TestClock::settleOn(std::function<bool()> settled)
{
    m_settleChecks.push_back(std::move(settled));
}

void TestClock::clear()
{
    m_followers.clear();
    m_settleChecks.clear();
}

void TestClock::settle()
{
    // After a settle gave up, the next frames look only briefly until one settles again.
    const auto limit = std::chrono::steady_clock::now() +
                       (m_settleTimedOut ? std::chrono::milliseconds(100) : std::chrono::milliseconds(kSettleLimit));
    while (true) {
        // The client's side before and after the peers': bytes it sent that the peer answered at
        // once are then either still readable at the client or already posted.
        bool quiet = transportIdle();
        for (const auto& settled : m_settleChecks) quiet = quiet && settled();
        quiet = quiet && transportIdle();
        if (quiet) {
            m_settleTimedOut = false;
            return;
        }
        if (std::chrono::steady_clock::now() >= limit) {
            if (!m_settleTimedOut) engine::log("TestClock: still busy after 20 s of wall time; stepping on");
            m_settleTimedOut = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

void TestClock::step(float dt)
{
    m_seconds += dt;
    for (const auto& advance : m_followers) advance(dt);
    // What fell due at the peers lands before the frame that should see it.
    settle();
    engine::Director::getInstance()->step(dt);
}

bool TestClock::runUntil(const std::function<bool()>& done, double seconds, float dt)
{
    // Frames that move no time still count as frames of the nominal step.
    const double perFrame = dt > 0 ? dt : kFrameStep;
    const long frames = std::lround(std::ceil(seconds / perFrame));
    for (long i = 0; i < frames; ++i) {
        step(dt);
        if (done()) return true;
    }
    return done();
}

}  // namespace testsupport
