// One skill effect on the battle map, identified by its battle-wide index: a bullet that flies and
// vanishes, a returning blade, an aura on its caster, a beam between an effect and a fighter, a
// steerable projectile or a prop on the ground. Its look and motion come from its effect record and
// are played locally from the push's point and direction.
#pragma once

#include "fight/FightBaseNode.h"

#include <string>

class FightMember;
class QuorGameObjSkillEffect;

// Main thread only. The map owns effects; an effect asks the map to remove it (onDestroyCallback).
class FightSkillEffect : public FightBaseNode {
public:
    static constexpr int TAG_CLIP = 600000;
    static constexpr int TAG_STEER_HINT = 500000;
    // The effect that plays a sound of its own as it goes, and that sound.
    static constexpr int EFFECT_WITH_END_SOUND = 200005;
    static constexpr int END_SOUND = 19;
    // Effect ids above this are props lying on the map.
    static constexpr int FIRST_PROP_EFFECT = 190000;

    // Null when the effect record does not exist or the node can't be made.
    static FightSkillEffect* create(int skillId, int casterId, int action, float direction, const engine::Vec2& point,
                                    int effectId, int time, int index, int toUserId, int fromEffectIndex);
    ~FightSkillEffect() override;
    using FightBaseNode::init;
    virtual bool init(int skillId, int casterId, int action, float direction, const engine::Vec2& point, int effectId,
                      int time, int index, int toUserId, int fromEffectIndex);

    // Per frame (scheduled by init): completion, following, return, steering, the link, the sound.
    void update(float dt) override;

    // Steering of a controlled effect: -1, 0 or +1.
    virtual void changeDirection(int steer);
    // Degrees, 0 along +x, counter-clockwise.
    float getDirection() const { return direction; }
    void onDestroyCallback();
    void onMoveBackToMemCallBack() { returning = true; }
    // Full quality for the local player's own effects, else the effect-quality setting.
    int isEffectQuality() const;
    // Forgets the particle when it is a copy inside a batch effect.
    void clearRefrenceEffect();
    // Whether `member` would see this effect (not used by the battle flow).
    bool checkIsVisible(FightMember* member) const;

    const QuorGameObjSkillEffect* getRecord() const;
    engine::Node* getParticle() const { return particle; }
    engine::Node* getClipHolder() const { return clipHolder; }
    const engine::Vec2& getStartPoint() const { return startPoint; }
    int getSoundHandle() const { return soundHandle; }
    bool isReturning() const { return returning; }

    bool isWaterSprite = false;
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
    bool steerActive = false;
    bool selfDestroy = false;
    bool returning = false;
    float returnTime = 0;
    bool announced = false;
    std::string showFile;
    // The batch copy this effect shows, when it came from a batch; forgotten on removal.
    engine::Node* batchParticle = nullptr;

private:
    void buildParticle(const QuorGameObjSkillEffect& record);
    void startLifetime(const QuorGameObjSkillEffect& record);
    void updateLink();
    void updateSound();
    void turnParticle(float degrees);

    engine::Vec2 startPoint;
    engine::Vec2 anchor;
    engine::Node* clipHolder = nullptr;  // child
    engine::Node* particle = nullptr;    // child of the clip holder
    int soundHandle = -1;
};
