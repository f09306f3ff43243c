// Runs actions one after another. An action that ends within a frame hands the rest of that frame to
// the next, so instant actions after a timed one run on the frame the timed one ends.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null entries (a failed create) are skipped with a log line.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    ~Sequence() override;

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The reversed actions in reverse order; null when one of them has no reverse.
    Sequence* reverse() const override;

private:
    std::vector<FiniteTimeAction*> m_actions;  // retained
    std::vector<float> m_ends;                 // end time of each action
    size_t m_current = 0;
    bool m_currentStarted = false;
};

}  // namespace engine
