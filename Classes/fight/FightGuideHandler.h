// The controller of the offline tutorial battle: a battle controller that answers the player's
// intents locally and runs the tutorial's steps.
#pragma once

#include "fight/FightHandler.h"

class FightSkillEffect;

class FightGuideHandler : public FightHandler {
public:
    static FightGuideHandler* create(SceneFight* scene);

    void onPlayerMove(float dt, float x, float y) override;
    void onPlayerStop() override;
    // The next tutorial step.
    virtual void nextStep();
    // The tutorial's local ranking.
    virtual void onReqRank(int score, bool add);
    // Forgets a tutorial effect the map removed.
    virtual void removeTemp(FightSkillEffect* effect);

    int step = 0;
};
