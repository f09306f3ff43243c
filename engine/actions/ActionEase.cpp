/*
 * Bends the pace of an inner action: every update maps the progress through the subclass's curve
 * and passes the result on, so the inner action alone changes the node. The wrapper takes over the
 * inner duration and forwards start and stop.
 */
#include "engine/actions/ActionEase.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

ActionEase::~ActionEase()
{
    if (m_inner) m_inner->release();
}

bool ActionEase::init(ActionInterval* inner, float rate)
{
    if (!inner) {
        log("ActionEase: null inner action");
        return false;
    }
    inner->retain();
    m_inner = inner;
    m_rate = rate;
    return initWithDuration(inner->getDuration());
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop()
{
    // The inner action is stopped before the wrapper, and skipped if it has no target.
    if (m_inner->getTarget()) m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    m_inner->update(ease(t));
}

EaseIn* EaseIn::create(ActionInterval* inner, float rate)
{
    return createAutoreleased<EaseIn>(inner, rate);
}

float EaseIn::ease(float t) const
{
    return std::pow(t, m_rate);
}

EaseOut* EaseOut::create(ActionInterval* inner, float rate)
{
    return createAutoreleased<EaseOut>(inner, rate);
}

float EaseOut::ease(float t) const
{
    // Rate 0 would divide by zero; it yields the end value at once.
    return m_rate == 0.0f ? 1.0f : std::pow(t, 1.0f / m_rate);
}

EaseInOut* EaseInOut::create(ActionInterval* inner, float rate)
{
    return createAutoreleased<EaseInOut>(inner, rate);
}

float EaseInOut::ease(float t) const
{
    float u = t * 2.0f;
    // With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875, a mirror image.
    if (u < 1.0f) return 0.5f * std::pow(u, m_rate);
    return 1.0f - 0.5f * std::pow(2.0f - u, m_rate);
}

}  // namespace engine
