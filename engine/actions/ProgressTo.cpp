/*
 * Interpolates a percentage linearly over an action's duration and writes it to the target node.
 * Starting looks up the ProgressTarget interface once, and update uses that cached pointer.
 * ProgressTo reuses this and replaces only the starting value.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/Log.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/nodes/Node.h"

namespace engine {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    return createAutoreleased<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage)
{
    m_from = fromPercentage;
    m_to = toPercentage;
    return initWithDuration(duration);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_progress = dynamic_cast<ProgressTarget*>(target);
    if (!m_progress) log("ProgressFromTo: the node has no percentage");
}

void ProgressFromTo::update(float t)
{
    // From 20 to 80, t = 0.5 sets 50.
    if (m_target && m_progress) m_progress->setPercentage(m_from + (m_to - m_from) * t);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
    return ProgressFromTo::create(m_duration, m_to, m_from);
}

ProgressTo* ProgressTo::create(float duration, float toPercentage)
{
    return createAutoreleased<ProgressTo>(duration, toPercentage);
}

bool ProgressTo::init(float duration, float toPercentage)
{
    // The 0 lasts only until startWithTarget reads the node's percentage.
    return ProgressFromTo::init(duration, 0.0f, toPercentage);
}

void ProgressTo::startWithTarget(Node* target)
{
    ProgressFromTo::startWithTarget(target);
    // Must follow the base start, which sets m_progress. A repeated run begins wherever the
    // percentage then stands.
    if (m_progress) m_from = m_progress->getPercentage();
}

ProgressFromTo* ProgressTo::reverse() const
{
    log("ProgressTo::reverse: a progress to a value has no reverse");
    return nullptr;
}

}  // namespace engine
