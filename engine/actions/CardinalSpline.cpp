/*
 * Moves a node along a curve through a list of points, giving each segment an equal share of the
 * time whatever its length. Update finds the curve point and the virtual place puts it on the
 * node, either as it is or added to the start position.
 */
#include "engine/actions/CardinalSpline.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

CardinalSplineTo* CardinalSplineTo::create(float duration, const std::vector<Vec2>& points, float tension)
{
    return createAutoreleased<CardinalSplineTo>(duration, points, tension);
}

bool CardinalSplineTo::init(float duration, const std::vector<Vec2>& points, float tension)
{
    if (points.empty()) {
        log("CardinalSplineTo: no points");
        return false;
    }
    m_points = points;
    m_tension = tension;
    return initWithDuration(duration);
}

Vec2 CardinalSplineTo::pointAt(float t) const
{
    size_t n = m_points.size();
    // A single point has no segment, and n - 2 below would wrap around.
    if (n == 1) return m_points[0];
    float segments = static_cast<float>(n - 1);
    // With 4 points, t = 0.5 gives 1.5: segment 1, halfway. At the end the last segment is kept,
    // with local 1.
    size_t index = t >= 1.0f ? n - 2 : static_cast<size_t>(std::max(0.0f, t) * segments);
    float local = std::clamp(t * segments - static_cast<float>(index), 0.0f, 1.0f);
    // Signed, as i - 1 can be -1; end points stand in for neighbours beyond the list.
    auto at = [&](long i) { return m_points[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))]; };
    long i = static_cast<long>(index);
    Vec2 p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);

    // Hermite basis with tangents (1 - tension) / 2 * (next - previous).
    float s = (1.0f - m_tension) / 2.0f;
    float t2 = local * local, t3 = t2 * local;
    float b1 = s * (-t3 + 2.0f * t2 - local);
    float b2 = s * (-t3 + t2) + (2.0f * t3 - 3.0f * t2 + 1.0f);
    float b3 = s * (t3 - 2.0f * t2 + local) + (-2.0f * t3 + 3.0f * t2);
    float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

void CardinalSplineTo::update(float t)
{
    if (m_target) place(pointAt(t));
}

void CardinalSplineTo::place(const Vec2& curvePoint)
{
    m_target->setPosition(curvePoint);
}

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Vec2>& points, float tension)
{
    return createAutoreleased<CardinalSplineBy>(duration, points, tension);
}

void CardinalSplineBy::startWithTarget(Node* target)
{
    CardinalSplineTo::startWithTarget(target);
    // Offsets count from here, so a first point other than (0, 0) makes the node jump.
    m_start = target->getPosition();
}

void CardinalSplineBy::place(const Vec2& curvePoint)
{
    m_target->setPosition(m_start + curvePoint);
}

}  // namespace engine
