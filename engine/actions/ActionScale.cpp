/*
 * Scales both axes linearly from the values read on start to end values. Scaling by factors reuses
 * the same update and differs in how it finds the end. Updates write absolute scales, so changes
 * made by other code meanwhile are overwritten.
 */
#include "engine/actions/ActionScale.h"

#include "engine/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return createAutoreleased<ScaleTo>(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createAutoreleased<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    m_endX = scaleX;
    m_endY = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!m_target) return;
    m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return createAutoreleased<ScaleBy>(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return createAutoreleased<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY)
{
    m_factorX = factorX;
    m_factorY = factorY;
    // The end values passed here are provisional; startWithTarget replaces them.
    return ScaleTo::init(duration, factorX, factorY);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Needs the start scale read by the base call above: 2 with factor 4 ends at 8. Running the
    // action again multiplies the scale reached by then.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

ScaleBy* ScaleBy::reverse() const
{
    // A factor of 0 has no inverse. Otherwise factor 4 reverses to 0.25, which takes 8 back to 2.
    if (m_factorX == 0.0f || m_factorY == 0.0f) {
        log("ScaleBy::reverse: a scale by 0 has no reverse");
        return nullptr;
    }
    return ScaleBy::create(m_duration, 1.0f / m_factorX, 1.0f / m_factorY);
}

}  // namespace engine
