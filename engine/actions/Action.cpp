/*
 * Holds the base behaviour that concrete actions build on. startWithTarget binds the node and
 * resets progress, step turns time into progress and hands it to update, and isDone tells when to
 * end. The reverse methods here log and return null, so callers must be ready for null.
 */
#include "engine/actions/Action.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/actions/ActionTiming.h"

namespace engine {

void Action::startWithTarget(Node* target)
{
    m_target = target;
    m_originalTarget = target;
}

void Action::stop()
{
    m_target = nullptr;
}

// A plain action counts as done from the start; one that lasts must override this.
bool Action::isDone() const
{
    return true;
}

void Action::step(float) {}

void Action::update(float) {}

Action* Action::reverse() const
{
    log("Action::reverse: this action cannot be reversed");
    return nullptr;
}

FiniteTimeAction* FiniteTimeAction::reverse() const
{
    log("FiniteTimeAction::reverse: this action cannot be reversed");
    return nullptr;
}

bool ActionInterval::initWithDuration(float duration)
{
    // A negative duration becomes 0.
    m_duration = std::max(0.0f, duration);
    m_elapsed = 0.0f;
    m_firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0.0f;
    m_firstTick = true;
}

bool ActionInterval::isDone() const
{
    return reachedTime(m_elapsed, m_duration);
}

void ActionInterval::step(float dt)
{
    // The first dt is discarded: with a duration of 1 and steps of 0.5, elapsed runs 0, 0.5, 1.
    if (m_firstTick) {
        m_firstTick = false;
        m_elapsed = 0.0f;
    } else {
        m_elapsed += dt;
    }
    update(progressOf(m_elapsed, m_duration));
}

ActionInterval* ActionInterval::reverse() const
{
    log("ActionInterval::reverse: this action cannot be reversed");
    return nullptr;
}

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float)
{
    // Set before update(), so isDone() is already true while the effect runs.
    m_done = true;
    update(1.0f);
}

ActionInstant* ActionInstant::reverse() const
{
    log("ActionInstant::reverse: this action cannot be reversed");
    return nullptr;
}

}  // namespace engine
