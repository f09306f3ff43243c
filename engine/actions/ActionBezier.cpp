/*
 * Moves a node along a cubic curve whose points are relative to where the move starts. BezierTo
 * takes absolute points and turns them into relative ones at each start, then uses the same
 * update.
 */
#include "engine/actions/ActionBezier.h"

#include "engine/Log.h"
#include "engine/nodes/Node.h"

namespace engine {
namespace {

// The cubic curve from the origin through the two control points to `end`.
Vec2 cubic(const BezierConfig& c, float t)
{
    float u = 1.0f - t;
    // The weight of the first point is left out because that point is the origin. At t = 1 only b3
    // remains, so the curve ends exactly on endPosition.
    float b1 = 3.0f * t * u * u, b2 = 3.0f * t * t * u, b3 = t * t * t;
    return c.controlPoint1 * b1 + c.controlPoint2 * b2 + c.endPosition * b3;
}

}  // namespace

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    return createAutoreleased<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config)
{
    m_config = config;
    return initWithDuration(duration);
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = m_previous = target->getPosition();
}

void BezierBy::update(float t)
{
    if (!m_target) return;
    // Anything else that moved the node since the last update shifts the whole curve: a push of
    // (5, 0) moves m_start by (5, 0).
    m_start += m_target->getPosition() - m_previous;
    Vec2 position = m_start + cubic(m_config, t);
    m_target->setPosition(position);
    m_previous = position;
}

BezierBy* BezierBy::reverse() const
{
    // The same curve walked backwards, relative to where the forward one ended.
    BezierConfig r;
    // The control points swap places and are measured from the old end: with an end of (100, 0), a
    // second control point of (80, 50) becomes the first at (-20, 50).
    r.controlPoint1 = m_config.controlPoint2 - m_config.endPosition;
    r.controlPoint2 = m_config.controlPoint1 - m_config.endPosition;
    r.endPosition = -m_config.endPosition;
    return BezierBy::create(m_duration, r);
}

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    return createAutoreleased<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config)
{
    m_absolute = config;
    return BezierBy::init(duration, config);
}

void BezierTo::startWithTarget(Node* target)
{
    // Must run first, as it sets m_start. From (100, 50), an absolute end of (300, 200) becomes
    // (200, 150); m_absolute stays unchanged for a restart elsewhere.
    BezierBy::startWithTarget(target);
    m_config.controlPoint1 = m_absolute.controlPoint1 - m_start;
    m_config.controlPoint2 = m_absolute.controlPoint2 - m_start;
    m_config.endPosition = m_absolute.endPosition - m_start;
}

BezierBy* BezierTo::reverse() const
{
    log("BezierTo::reverse: a Bezier move to a point has no reverse");
    return nullptr;
}

}  // namespace engine
