// The skill console: the skill buttons over the battle, driven by the controller's skill pushes and
// run once per frame by the battle scene.
#pragma once

#include "engine/nodes/Layer.h"

class FightHandler;

class FightConsole : public engine::Layer {
public:
    static FightConsole* create(FightHandler* handler);
    using engine::Layer::init;
    bool init(FightHandler* handler);

    // Once per frame, called by the battle scene.
    virtual void updateConsole(float dt);
    // A skill push of the local player: `action` -1 when the push carried none.
    virtual void runSkill(int skillId, int action);

    FightHandler* handler = nullptr;  // not retained
};
