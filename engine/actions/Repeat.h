// Repeats: an action a number of times, or forever (until stopped).
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;
    bool init(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* reverse() const override;

private:
    FiniteTimeAction* m_inner = nullptr;  // retained
    unsigned m_times = 0;
    // Rounds completed in this run; at m_times, update no longer drives the inner action.
    unsigned m_done = 0;
    // True from the start of a round to its end, so stop knows whether the inner action is under
    // way.
    bool m_innerStarted = false;
};

// Overrides step rather than update, because an endless run has no progress from 0 to 1.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;
    bool init(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    RepeatForever* reverse() const override;

private:
    ActionInterval* m_inner = nullptr;  // retained
};

}  // namespace engine
