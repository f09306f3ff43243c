// A skill effect on the map.
#include "fight/FightSkillEffect.h"

FightSkillEffect* FightSkillEffect::create(int skillId, int casterId, int action, float direction,
                                           const engine::Vec2& point, int effectId, int time, int index, int toUserId,
                                           int fromEffectIndex)
{
    return engine::createAutoreleased<FightSkillEffect>(skillId, casterId, action, direction, point, effectId, time,
                                                        index, toUserId, fromEffectIndex);
}

bool FightSkillEffect::init(int skill, int caster, int act, float dir, const engine::Vec2& point, int effect, int at,
                            int idx, int toUser, int fromEffect)
{
    if (!FightBaseNode::init(point)) return false;
    skillId = skill;
    casterId = caster;
    action = act;
    direction = dir;
    effectId = effect;
    time = at;
    index = idx;
    toUserId = toUser;
    fromEffectIndex = fromEffect;
    setRotation(-direction);
    return true;
}

void FightSkillEffect::changeDirection(int steer)
{
    steering = steer;
}
