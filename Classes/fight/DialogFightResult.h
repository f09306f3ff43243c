// The battle's result dialog: opened by the battle scene over the battle when the result arrives; its
// back button leaves the battle and returns to the lobby.
#pragma once

#include "engine/nodes/Layer.h"

class DialogFightResult : public engine::Layer {
public:
    static constexpr int TAG_BACK = 100;

    static DialogFightResult* create();
    bool init() override;

    // The back button: points the player's requests at the hall's server again and pops the battle.
    virtual void leaveBattle();
};
