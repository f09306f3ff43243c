/*
 * Changes a node's opacity linearly from the value it has on start to a fixed end value. Fading in
 * and out differ just in that end value, and each reverses into the other with the same duration.
 */
#include "engine/actions/ActionFade.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return createAutoreleased<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity)
{
    m_to = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t)
{
    if (!m_target) return;
    // A falling fade has a negative difference: from 200 to 100, t = 0.25 gives 175.
    float value = m_from + (static_cast<float>(m_to) - m_from) * t;
    m_target->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

FadeIn* FadeIn::create(float duration)
{
    return createAutoreleased<FadeIn>(duration);
}

FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(m_duration);
}

FadeOut* FadeOut::create(float duration)
{
    return createAutoreleased<FadeOut>(duration);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(m_duration);
}

}  // namespace engine
