// Actions change a node over time. The action manager starts an action on its target, steps it every
// frame with the frame's dt and releases it when it is done or stopped.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Binds the action to `target` and resets its progress; called when it starts (also by composite
    // actions, which may restart their parts).
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; the target is unbound.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by `dt` seconds.
    virtual void step(float dt);
    // Applies progress `t` in [0, 1].
    virtual void update(float t);
    // A new action that undoes this one, or null (with a log line) when it has none.
    virtual Action* reverse() const;

    Node* getTarget() const { return m_target; }
    // The node the action was started on; kept after stop() unbinds the target.
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }
    // Composite actions need their parts' reverse as finite actions.
    FiniteTimeAction* reverse() const override;

protected:
    float m_duration = 0.0f;
};

// An action that spreads over its duration. The first step after starting counts as time 0; each
// later step adds its dt. A duration of 0 completes on the first step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return m_elapsed; }
    ActionInterval* reverse() const override;

protected:
    bool initWithDuration(float duration);

    float m_elapsed = 0.0f;
    bool m_firstTick = true;
};

// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return m_done; }
    void step(float dt) override;
    ActionInstant* reverse() const override;

protected:
    bool m_done = false;
};

}  // namespace engine
