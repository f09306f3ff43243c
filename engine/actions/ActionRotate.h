// Rotation in degrees (clockwise): by an angle, or to an angle the shorter way round.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaDegrees);
    bool init(float duration, float deltaDegrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* reverse() const override;

protected:
    float m_start = 0.0f;
    float m_delta = 0.0f;
};

class RotateTo : public RotateBy {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    RotateBy* reverse() const override;

private:
    float m_end = 0.0f;
};

}  // namespace engine
