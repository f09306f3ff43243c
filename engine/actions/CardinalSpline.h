// Moves along a cardinal spline through a list of points (tension 0 gives a Catmull-Rom curve, 1 gives
// straight segments): through absolute points, or through points relative to the start.
#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, const std::vector<Vec2>& points, float tension);
    bool init(float duration, const std::vector<Vec2>& points, float tension);
    void update(float t) override;
    // The point of the curve at progress t (in the points' own space).
    Vec2 pointAt(float t) const;

protected:
    // Where a curve point goes on the node.
    virtual void place(const Vec2& curvePoint);

    std::vector<Vec2> m_points;
    float m_tension = 0.0f;
};

class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, const std::vector<Vec2>& points, float tension);
    void startWithTarget(Node* target) override;

protected:
    void place(const Vec2& curvePoint) override;

private:
    Vec2 m_start;
};

}  // namespace engine
