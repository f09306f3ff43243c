// Cubic Bezier moves: by a path relative to the start, or to absolute points. Like the moves, they add
// up with other position changes made meanwhile.
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

struct BezierConfig {
    Vec2 controlPoint1;
    Vec2 controlPoint2;
    Vec2 endPosition;
};

class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    BezierBy* reverse() const override;

protected:
    BezierConfig m_config;  // relative to the start
    Vec2 m_start;
    Vec2 m_previous;
};

class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    BezierBy* reverse() const override;

private:
    BezierConfig m_absolute;
};

}  // namespace engine
