// Waits: does nothing for its duration (a step in a sequence).
#pragma once

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    void update(float) override {}
    DelayTime* reverse() const override;
};

}  // namespace engine
