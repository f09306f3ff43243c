/*
 * Blends a node's colour channel by channel, starting from the colour read on start. One action
 * heads for a fixed colour, the other adds signed offsets; both compute each channel from the
 * start colour, so rounding does not build up over frames.
 */
#include "engine/actions/ActionTint.h"

#include <algorithm>
#include <cmath>

#include "engine/nodes/Node.h"

namespace engine {
namespace {

// Clamping comes before the narrowing cast, which would otherwise wrap: 200 with delta 100 reaches
// 300 at t = 1 and is stored as 255.
uint8_t channel(float from, float delta, float t)
{
    return static_cast<uint8_t>(std::clamp(std::lround(from + delta * t), 0L, 255L));
}

}  // namespace

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return createAutoreleased<TintTo>(duration, red, green, blue);
}

bool TintTo::init(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    m_to = Color3B(red, green, blue);
    return initWithDuration(duration);
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintTo::update(float t)
{
    if (!m_target) return;
    // The difference is negative for a falling channel: from 200 to 100, t = 0.5 gives 150.
    m_target->setColor(Color3B(channel(m_from.r, float(m_to.r) - m_from.r, t),
                               channel(m_from.g, float(m_to.g) - m_from.g, t),
                               channel(m_from.b, float(m_to.b) - m_from.b, t)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    return createAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintBy::update(float t)
{
    if (!m_target) return;
    m_target->setColor(
        Color3B(channel(m_from.r, m_deltaR, t), channel(m_from.g, m_deltaG, t), channel(m_from.b, m_deltaB, t)));
}

TintBy* TintBy::reverse() const
{
    // Negates the offsets, not the visible change: 200 plus 100 stops at 255, and the reverse then
    // leads to 155.
    return TintBy::create(m_duration, static_cast<int16_t>(-m_deltaR), static_cast<int16_t>(-m_deltaG),
                          static_cast<int16_t>(-m_deltaB));
}

}  // namespace engine
