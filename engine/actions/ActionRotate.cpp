/*
 * Turns a node linearly from the angle read on start. Updates write an absolute angle, so rotation
 * set by other code meanwhile is overwritten. The turn to an angle reuses this, with its delta
 * worked out on start.
 */
#include "engine/actions/ActionRotate.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float deltaDegrees)
{
    return createAutoreleased<RotateBy>(duration, deltaDegrees);
}

bool RotateBy::init(float duration, float deltaDegrees)
{
    m_delta = deltaDegrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t)
{
    if (m_target) m_target->setRotation(m_start + m_delta * t);
}

RotateBy* RotateBy::reverse() const
{
    return RotateBy::create(m_duration, -m_delta);
}

RotateTo* RotateTo::create(float duration, float degrees)
{
    return createAutoreleased<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees)
{
    m_end = degrees;
    return RotateBy::init(duration, 0.0f);
}

void RotateTo::startWithTarget(Node* target)
{
    RotateBy::startWithTarget(target);
    // Drops whole turns and keeps the sign: 725 becomes 5.
    m_start = std::fmod(m_start, 360.0f);
    float delta = std::fmod(m_end, 360.0f) - m_start;
    // From 350 to 10 the difference is -340, corrected to 20, so the node ends at 370, the same
    // direction as 10.
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    m_delta = delta;
}

RotateBy* RotateTo::reverse() const
{
    log("RotateTo::reverse: a rotation to an angle has no reverse");
    return nullptr;
}

}  // namespace engine
