/*
 * Runs an inner action a fixed number of times, or without end. Repeat maps its own progress onto
 * rounds of the inner duration and drives the inner action through update; RepeatForever forwards
 * step and restarts the inner action when it is done. Both retain the inner action until
 * destruction and stop it before themselves.
 */
#include "engine/actions/Repeat.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/actions/ActionTiming.h"

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return createAutoreleased<Repeat>(action, times);
}

Repeat::~Repeat()
{
    if (m_inner) m_inner->release();
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        log("Repeat: null action");
        return false;
    }
    action->retain();
    m_inner = action;
    m_times = times;
    return initWithDuration(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_done = 0;
    m_innerStarted = false;
}

void Repeat::stop()
{
    // The inner action may already have lost its target, and then it isn't stopped a second time.
    if (m_innerStarted && m_inner->getTarget()) m_inner->stop();
    m_innerStarted = false;
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    float d = m_inner->getDuration();
    float now = t * m_duration;
    bool finishing = t >= 1.0f;
    while (m_target && m_done < m_times) {
        if (!m_innerStarted) {
            m_inner->startWithTarget(m_target);
            m_innerStarted = true;
        }
        float end = d * static_cast<float>(m_done + 1);
        // One call may finish several rounds: with d = 1 and 3 rounds, now = 2.5 closes two and
        // leaves 0.5 for the third. Finishing closes the rest, whatever the rounding.
        if (finishing || reachedTime(now, end)) {
            m_inner->update(1.0f);
            if (!m_target) return;
            if (m_inner->getTarget()) m_inner->stop();
            m_innerStarted = false;
            ++m_done;
            continue;
        }
        m_inner->update(progressOf(now - d * static_cast<float>(m_done), d));
        return;
    }
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* r = m_inner->reverse();
    return r ? Repeat::create(r, m_times) : nullptr;
}

RepeatForever* RepeatForever::create(ActionInterval* action)
{
    return createAutoreleased<RepeatForever>(action);
}

RepeatForever::~RepeatForever()
{
    if (m_inner) m_inner->release();
}

bool RepeatForever::init(ActionInterval* action)
{
    if (!action) {
        log("RepeatForever: null action");
        return false;
    }
    action->retain();
    m_inner = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    if (m_inner->getTarget()) m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt)
{
    m_inner->step(dt);
    // The inner step may have stopped this action, so the target is checked before a new round
    // starts.
    if (!m_target || !m_inner->isDone()) return;
    // Carry the time past the end into the next round; an empty round waits for the next frame.
    float duration = m_inner->getDuration();
    // With a duration of 2 and 5.5 elapsed, the 3.5 left over becomes 1.5: whole missed rounds are
    // dropped, not played.
    float over = duration > 0.0f ? std::fmod(std::max(0.0f, m_inner->getElapsed() - duration), duration) : 0.0f;
    m_inner->startWithTarget(m_target);
    m_inner->step(0.0f);
    if (over > 0.0f) m_inner->step(over);
}

RepeatForever* RepeatForever::reverse() const
{
    ActionInterval* r = m_inner->reverse();
    return r ? RepeatForever::create(r) : nullptr;
}

}  // namespace engine
