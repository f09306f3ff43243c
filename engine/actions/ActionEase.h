// Easing: changes the pace of an inner action. Rate-based curves: in (t^rate, slow start), out
// (t^(1/rate), slow end) and in-out (slow start and end).
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    bool init(ActionInterval* inner, float rate);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return m_inner; }
    float getRate() const { return m_rate; }

protected:
    virtual float ease(float t) const = 0;

    ActionInterval* m_inner = nullptr;  // retained
    float m_rate = 1.0f;
};

class EaseIn : public ActionEase {
public:
    static EaseIn* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;
};

class EaseOut : public ActionEase {
public:
    static EaseOut* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;
};

class EaseInOut : public ActionEase {
public:
    static EaseInOut* create(ActionInterval* inner, float rate);

protected:
    float ease(float t) const override;
};

}  // namespace engine
