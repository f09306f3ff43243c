// Runs actions at the same time; it lasts as long as the longest of them.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Null entries are skipped with a log line.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    ~Spawn() override;

    bool init(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* reverse() const override;

private:
    struct Part {
        FiniteTimeAction* action;  // retained
        bool started;
        bool finished;
    };
    std::vector<Part> m_parts;
};

}  // namespace engine
