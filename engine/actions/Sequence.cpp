/*
 * Plays a list of actions back to back on one timeline. init retains each action and records its
 * end time; update turns progress into seconds and walks m_current along those ends, starting,
 * finishing and stopping each action in turn. startWithTarget resets that position, and stop ends
 * the action under way before the sequence itself.
 */
#include "engine/actions/Sequence.h"

#include "engine/Log.h"
#include "engine/actions/ActionTiming.h"

namespace engine {

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Sequence>(actions);
}

Sequence::~Sequence()
{
    for (FiniteTimeAction* a : m_actions) a->release();
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions)
{
    float total = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("Sequence: null action skipped");
            continue;
        }
        a->retain();
        m_actions.push_back(a);
        total += a->getDuration();
        // Durations 1, 0 and 2 give ends 1, 1 and 3, so the middle action starts and finishes in
        // the call that reaches 1.
        m_ends.push_back(total);
    }
    return initWithDuration(total);
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
}

void Sequence::stop()
{
    // Only the current action can be under way: earlier ones were stopped as they finished, later
    // ones haven't started.
    if (m_currentStarted && m_current < m_actions.size() && m_actions[m_current]->getTarget()) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

void Sequence::update(float t)
{
    float now = t * m_duration;
    bool finishing = t >= 1.0f;
    while (m_target && m_current < m_actions.size()) {
        FiniteTimeAction* action = m_actions[m_current];
        float start = m_current == 0 ? 0.0f : m_ends[m_current - 1];
        float end = m_ends[m_current];
        if (!m_currentStarted) {
            action->startWithTarget(m_target);
            m_currentStarted = true;
        }
        if (finishing || reachedTime(now, end)) {
            action->update(1.0f);
            // A call-back may have stopped this sequence (removing the node or its actions).
            if (!m_target) return;
            if (action->getTarget()) action->stop();
            m_currentStarted = false;
            ++m_current;
            continue;
        }
        float length = end - start;
        // With ends 1 and 3 and now at 2, the second action is 1 second into its 2.
        action->update(length > 0.0f ? progressOf(now - start, length) : 1.0f);
        return;
    }
}

Sequence* Sequence::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_actions.rbegin(); it != m_actions.rend(); ++it) {
        FiniteTimeAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

}  // namespace engine
