/*
 * Drives several actions from one clock as long as the longest of them. update turns progress into
 * seconds and gives each part its own fraction, starting it on the first call and stopping it when
 * it reaches 1. The flags in each Part keep a short action from being updated again while longer
 * ones go on.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/Log.h"

namespace engine {

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions)
{
    return createWithVector(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions)
{
    return createAutoreleased<Spawn>(actions);
}

Spawn::~Spawn()
{
    for (Part& p : m_parts) p.action->release();
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions)
{
    float longest = 0.0f;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("Spawn: null action skipped");
            continue;
        }
        a->retain();
        m_parts.push_back(Part{a, false, false});
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    for (Part& p : m_parts) {
        p.started = false;
        p.finished = false;
    }
}

void Spawn::stop()
{
    for (Part& p : m_parts) {
        // Finished parts were already stopped by update.
        if (p.started && !p.finished && p.action->getTarget()) p.action->stop();
    }
    ActionInterval::stop();
}

void Spawn::update(float t)
{
    float now = t * m_duration;
    for (Part& p : m_parts) {
        if (!m_target) return;
        if (p.finished) continue;
        if (!p.started) {
            p.action->startWithTarget(m_target);
            p.started = true;
        }
        float d = p.action->getDuration();
        // For parts of 1 and 4 seconds at t = 0.5, now is 2: the first gets 1, the second 0.5. A
        // part of no length completes at once, which avoids dividing by zero.
        float progress = (t >= 1.0f || d <= 0.0f) ? 1.0f : std::min(1.0f, now / d);
        p.action->update(progress);
        // A part's update may stop the whole spawn; later parts must not start then.
        if (!m_target) return;
        if (progress >= 1.0f) {
            p.finished = true;
            if (p.action->getTarget()) p.action->stop();
        }
    }
}

Spawn* Spawn::reverse() const
{
    std::vector<FiniteTimeAction*> reversed;
    for (const Part& p : m_parts) {
        FiniteTimeAction* r = p.action->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return createWithVector(reversed);
}

}  // namespace engine
