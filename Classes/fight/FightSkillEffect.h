// One skill effect on the battle map (a bullet, an area, a prop), identified by its battle-wide index.
#pragma once

#include "fight/FightBaseNode.h"

class FightSkillEffect : public FightBaseNode {
public:
    static FightSkillEffect* create(int skillId, int casterId, int action, float direction, const engine::Vec2& point,
                                    int effectId, int time, int index, int toUserId, int fromEffectIndex);
    using FightBaseNode::init;
    virtual bool init(int skillId, int casterId, int action, float direction, const engine::Vec2& point, int effectId,
                      int time, int index, int toUserId, int fromEffectIndex);

    // Turns the effect: a steering step (-1, 0, +1) of a controlled effect, or a set rotation.
    virtual void changeDirection(int steer);
    // Degrees, 0 along +x, counter-clockwise.
    float getDirection() const { return direction; }

    int skillId = 0;
    int casterId = 0;
    int action = 0;
    float direction = 0;
    int effectId = 0;
    int time = 0;
    int index = 0;
    int toUserId = -1;
    int fromEffectIndex = -1;
    int steering = 0;
    // The batch copy this effect shows, when it came from a batch; forgotten on removal.
    engine::Node* batchParticle = nullptr;
};
