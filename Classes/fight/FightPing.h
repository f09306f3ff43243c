// The latency display of a battle: sends its own probes and shows the measured delay.
#pragma once

#include "engine/nodes/Node.h"

class FightPing : public engine::Node {
public:
    static FightPing* create();
    bool init() override;
    // Stops probing (battle end).
    virtual void unActive();

    bool active = true;
};
