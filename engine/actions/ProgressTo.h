// Progress actions: move a progress target's percentage to a value, or from one value to another.
// On a node that is no progress target they do nothing (with one log line).
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ProgressTarget;

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressFromTo* reverse() const override;

protected:
    ProgressTarget* m_progress = nullptr;
    float m_from = 0.0f;
    float m_to = 100.0f;
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercentage);
    bool init(float duration, float toPercentage);
    void startWithTarget(Node* target) override;
    ProgressFromTo* reverse() const override;
};

}  // namespace engine
