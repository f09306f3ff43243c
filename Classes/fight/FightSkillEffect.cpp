// A skill effect on the map.
#include "fight/FightSkillEffect.h"

#include "engine/Log.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/render/Sprite.h"

#include "Widget/NodeClip.h"
#include "core/GameAudioManager.h"
#include "core/GameComm.h"
#include "core/GameParticlesManager.h"
#include "core/GameResourceName.h"
#include "core/GameSetConf.h"
#include "data/GameSkillManager.h"
#include "data/QuorGameObjSkillEffect.h"
#include "fight/FightEffectMath.h"
#include "fight/FightHandler.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightUtil.h"
#include "fight/SceneFight.h"
#include "particle/ParticleEffect.h"

#include <cmath>
#include <cstdio>

using namespace FightEffectMath;

namespace {

// Plays one skill effect on the fight map: a particle or sprite that flies, follows its caster,
// comes back to it, or links another effect to a fighter. The init method reads the effect's
// record, builds the visual and then starts the timed actions that end it. From then on update()
// runs each frame and handles following, steering, linking and sound. Timed ends, finished
// particles and lost links all go through onDestroyCallback(), which works once, so several of
// them may fire for the same effect.
constexpr const char* kWaterFile = "dj_zdf";
constexpr const char* kMirroredFile = "role_1013_move";
constexpr int kFullQuality = 2;
// A sound name that failed the resource-name check.
constexpr int kRefusedSound = -2;

// Turns a heading in degrees, counter-clockwise from the x axis, into an offset on the map;
// 0.0174533 is pi / 180. Direction 90 with distance 200 gives about (0, 200).
engine::Vec2 along(float direction, float distance)
{
    const float a = direction * 0.0174533f;
    return engine::Vec2(std::cos(a) * distance, std::sin(a) * distance);
}

// Null when there is no map as well as when the map has no such fighter, so callers must test the
// result.
FightMember* fighterOf(int uid)
{
    FightMap* map = FightMap::getInstance();
    return map ? map->getMemberByUid(uid, false) : nullptr;
}

}  // namespace

FightSkillEffect* FightSkillEffect::create(int skillId, int casterId, int action, float direction,
                                           const engine::Vec2& point, int effectId, int time, int index, int toUserId,
                                           int fromEffectIndex)
{
    return engine::createAutoreleased<FightSkillEffect>(skillId, casterId, action, direction, point, effectId, time,
                                                        index, toUserId, fromEffectIndex);
}

FightSkillEffect::~FightSkillEffect()
{
    unscheduleUpdate();
    GameAudioManager* audio = GameAudioManager::getInstance();
    // Only a real handle is stopped: both "not played yet" (-1) and kRefusedSound are negative.
    if (soundHandle >= 0) audio->stopEffect(soundHandle);
    if (effectId == EFFECT_WITH_END_SOUND) audio->playEffect(END_SOUND, false);
}

const QuorGameObjSkillEffect* FightSkillEffect::getRecord() const
{
    return static_cast<const QuorGameObjSkillEffect*>(getUserData());
}

bool FightSkillEffect::init(int skill, int caster, int act, float dir, const engine::Vec2& point, int effect, int at,
                            int idx, int toUser, int fromEffect)
{
    const QuorGameObjSkillEffect* record = GameSkillManager::getInstance()->getSkillEffectById(effect);
    if (!record) return false;
    direction = dir;
    // Worked out before the base init because the node's starting position already includes the
    // anchor offset.
    anchor = anchorOffset(record->anchor, record->long_, record->wide, direction);
    if (!FightBaseNode::init(point + anchor)) return false;
    setScale(record->scale);
    // The node keeps a plain pointer to the manager's record, and getRecord() hands it back as
    // const. The record is not owned here and must outlive the effect.
    setUserData(const_cast<QuorGameObjSkillEffect*>(record));
    startPoint = point + anchor;
    skillId = skill;
    casterId = caster;
    action = act;
    effectId = effect;
    time = at;
    index = idx;
    toUserId = toUser;
    fromEffectIndex = fromEffect;
    // The visual has to be built before startLifetime(), which reads selfDestroy and particle to
    // choose the plan.
    if (record->showfile.size() > 2) buildParticle(*record);
    startLifetime(*record);
    scheduleUpdate();
    return true;
}

void FightSkillEffect::turnParticle(float degrees)
{
    if (particle) particle->setRotation(degrees);
}

void FightSkillEffect::buildParticle(const QuorGameObjSkillEffect& record)
{
    showFile = record.showfile;
    // An effect that links a source effect to a target fighter gets a clip node as its holder;
    // updateLink() resizes the holder every frame to span the two.
    if (toUserId >= 1 && fromEffectIndex >= 1)
        clipHolder = NodeClip::create();
    else
        clipHolder = engine::Node::create();
    clipHolder->setContentSize(getContentSize());
    clipHolder->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    clipHolder->setPosition(0, 0);
    addChild(clipHolder, 0, TAG_CLIP);
    const engine::Vec2 centre(clipHolder->getContentSize().width / 2, clipHolder->getContentSize().height / 2);

    if (showFile == kWaterFile) {
        isWaterSprite = true;
        engine::Sprite* water = FightUtil::frameSprite("fight_water.png");
        water->setScale(1.3f);
        water->setPosition(centre);
        particle = water;
        // A ballistic of -1 turns the picture along the flight direction, 0 leaves it as drawn,
        // and another value is a fixed rotation in degrees. The direction is negated because node
        // rotation runs opposite to the angle used by along().
        if (record.ballistic == -1)
            turnParticle(-direction);
        else if (record.ballistic != 0)
            turnParticle(static_cast<float>(record.ballistic));
        clipHolder->addChild(water);
    } else if (GameResourceName::check(showFile, "skill effect particle")) {
        // The manager's particle serves as a prototype; position, flip and rotation are set on a
        // copy, so they do not leak into other effects. Without a prototype the effect still
        // lives, with particle left null.
        ParticleEffect* prototype =
            GameParticlesManager::getInstance()->getParticle(showFile.c_str(), isEffectQuality());
        ParticleEffect* copy = prototype ? prototype->copy() : nullptr;
        if (copy) {
            copy->setPosition(centre);
            copy->setPositionType(EmitterPositionType::RELATIVE);
            particle = copy;
            if (record.ballistic == -1) {
                // Heading left, this file is mirrored rather than turned upside down: direction
                // 170 gives a flip and a rotation of 10 instead of -170.
                if (showFile == kMirroredFile && direction > 90 && direction < 270) {
                    copy->setFlipX(true);
                    turnParticle(180 - direction);
                } else {
                    turnParticle(-direction);
                }
            } else if (record.ballistic != 0) {
                turnParticle(static_cast<float>(record.ballistic));
            }
            clipHolder->addChild(copy);
            copy->start();
        } else {
            engine::log("skill effect %d: no particle \"%s\"", effectId, showFile.c_str());
        }
    }
    if (record.selfdestroy == 1) selfDestroy = true;
}

void FightSkillEffect::startLifetime(const QuorGameObjSkillEffect& record)
{
    // Self-destruction counts only if a visual was really built, since update() needs one to
    // notice that it has finished.
    const Plan plan =
        planOf(record.distance, record.speed, record.lasttime, record.isfollow, selfDestroy && particle != nullptr);
    auto destroy = [this] { onDestroyCallback(); };
    switch (plan.kind) {
    case Lifetime::Returning:
        // The way back is given as much time as the way out; update() counts this value down while
        // returning.
        returnTime = plan.flySeconds;
        runAction(engine::Sequence::create(
            {engine::MoveBy::create(plan.flySeconds, along(direction, static_cast<float>(record.distance))),
             engine::CallFunc::create([this] { onMoveBackToMemCallBack(); })}));
        // Runs beside the flight as a separate action, so the effect ends at endSeconds wherever
        // it is by then.
        runAction(
            engine::Sequence::create({engine::DelayTime::create(plan.endSeconds), engine::CallFunc::create(destroy)}));
        break;
    case Lifetime::Flying:
        runAction(engine::Sequence::create(
            {engine::MoveBy::create(plan.flySeconds, along(direction, static_cast<float>(record.distance))),
             engine::CallFunc::create(destroy)}));
        // Flight and lifetime race, and the first to finish destroys the effect. With lasttime
        // 1500 the limit is 1.5 seconds, even if the flight would take longer.
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(record.lasttime / 1000.0f), engine::CallFunc::create(destroy)}));
        break;
    case Lifetime::Lasting:
        runAction(
            engine::Sequence::create({engine::DelayTime::create(plan.endSeconds), engine::CallFunc::create(destroy)}));
        break;
    // No timed end is set here, so the effect stays until something else removes it, such as the
    // self-destroy check in update().
    default:
        break;
    }
}

void FightSkillEffect::onDestroyCallback()
{
    // Flight end, time limit and update() can each ask for destruction; the flag lets only the
    // first reach the map. Callers return right afterwards and do not touch the effect again.
    if (destroyed) return;
    destroyed = true;
    stopAllActions();
    if (FightMap* map = FightMap::getInstance())
        map->DeleteEffect(this);
    else
        removeFromParent();
}

void FightSkillEffect::changeDirection(int steer)
{
    // Stays set even when steer is 0, which merely holds the current heading. It also switches
    // checkIsVisible() from the starting rectangle to the current position.
    steerActive = true;
    steering = steer;
}

int FightSkillEffect::isEffectQuality() const
{
    // The player's own effects ignore the quality setting and use full quality.
    if (casterId == FightUtil::myUserId()) return kFullQuality;
    return GameSetConf::getInstance()->getSetConf("set_effect_quality");
}

void FightSkillEffect::clearRefrenceEffect()
{
    // Only forgets the pointers, and only for a batch particle; nothing is removed from the scene.
    // The other methods test particle for null before using it.
    if (!batchParticle) return;
    particle = nullptr;
    batchParticle = nullptr;
}

bool FightSkillEffect::checkIsVisible(FightMember* member) const
{
    if (casterId == FightUtil::myUserId()) return true;
    if (effectId >= 190006 && effectId <= 190008) return true;
    if (effectId == 100821) return false;
    const QuorGameObjSkillEffect* record = getRecord();
    if (!member || !record) return false;
    // The sight radius is cut by 100 before the effect's own size is added. With a radius of 500,
    // v is 400, and a round effect with long_ 200 shows while its centre is closer than 400 + 100
    // = 500.
    const float v = member->getVisibleRadius() - 100;
    const engine::Vec2 d = getPosition() - member->getPosition();
    const float distance = std::hypot(d.x, d.y);
    if (record->rangetype == 0) return distance < v + record->long_ / 2.0f;
    if (record->rangetype != 1) return false;
    // A steered effect leaves the rectangle it started in, so it is tested by distance from its
    // present position.
    if (steerActive) return distance < v + record->long_;
    const float hl = record->long_ / 2.0f;
    const float hw = record->wide / 2.0f;
    const engine::Vec2 corners[4] = {startPoint + engine::Vec2(-hl, -hw), startPoint + engine::Vec2(hl, -hw),
                                     startPoint + engine::Vec2(hl, hw), startPoint + engine::Vec2(-hl, hw)};
    return GameComm::polygonCircle(member->getPosition(), v, corners, 4);
}

void FightSkillEffect::update(float dt)
{
    // Checked first, so that a finished effect does no more work this frame. The cast is needed
    // because particle may be a plain sprite, which has no isComplete().
    if (particle && selfDestroy) {
        auto* effect = dynamic_cast<ParticleEffect*>(particle);
        if (isWaterSprite || (effect && effect->isComplete())) {
            onDestroyCallback();
            return;
        }
    }
    if (destroyed) return;
    const QuorGameObjSkillEffect* record = getRecord();
    if (!record) return;
    // Waits for the first frame in which the effect is visible and then announces it once.
    if (!announced && isVisible()) {
        announced = true;
        if (effectId > FIRST_PROP_EFFECT) {
            FightMap* map = FightMap::getInstance();
            FightHandler* handler = map ? map->getHandler() : nullptr;
            if (handler && handler->getScene()) handler->getScene()->showPropInfo(effectId);
        }
    }
    // Looked up by id each frame instead of being stored, so a caster who has left the map gives
    // null and no dangling pointer.
    FightMember* caster = record->isfollow >= 1 ? fighterOf(casterId) : nullptr;
    if (record->isfollow >= 1 && particle) {
        if (record->ballistic == -1)
            turnParticle(-direction);
        else if (record->ballistic != 0 && caster)
            turnParticle(caster->getDirection());
    }
    if (returning) {
        if (caster && returnTime > 0) {
            // Covers the share dt / returnTime of the remaining gap, so it homes in on a moving
            // caster and arrives as the time runs out. With 0.5 seconds left and dt 0.1 it moves
            // 20% of the gap, and next frame 25% of what remains.
            setPosition(getPosition() + (caster->getPosition() - getPosition()) * (dt / returnTime));
            returnTime -= dt;
            if (returnTime <= 0) returning = false;
        }
    } else if (caster) {
        // Mode 1 sits on the caster's position and mode 3 one body radius below it; other modes
        // are not moved here.
        if (record->isfollow == 1)
            setPosition(caster->getPosition());
        else if (record->isfollow == 3)
            setPosition(caster->getPosition() - engine::Vec2(0, caster->bodyRadius));
    }
    if (steerActive && steering != 0 && record->rotatespeed > 0) {
        direction = steered(direction, steering, record->rotatespeed, dt);
        if (engine::Node* hint = getChildByTag(TAG_STEER_HINT)) hint->setVisible(false);
        turnParticle(-direction);
    }
    if (toUserId >= 0 && fromEffectIndex >= 0) {
        updateLink();
        // updateLink() may just have destroyed the effect, so nothing after it may run in that
        // case.
        if (destroyed) return;
    }
    updateSound();
}

void FightSkillEffect::updateLink()
{
    FightMap* map = FightMap::getInstance();
    const FightSkillEffect* source = map ? map->getEffectByIndex(fromEffectIndex) : nullptr;
    if (!source) {
        // Removed through the map, so that no stale entry stays in its effect list.
        onDestroyCallback();
        return;
    }
    setPosition(source->getPosition());
    const FightMember* target = fighterOf(toUserId);
    if (!target) return;
    const engine::Vec2 v = target->getPosition() - source->getPosition();
    // Converts radians to degrees (180 / pi). A target 100 right of and 100 above the source gives
    // direction 45 and a particle rotation of -45.
    direction = std::atan2(v.y, v.x) * 57.29578f;
    turnParticle(-direction);
    if (clipHolder) {
        clipHolder->setContentSize(linkBox(v));
        // The particle is centred again because the holder's size has just changed with the
        // distance.
        if (particle)
            particle->setPosition(clipHolder->getContentSize().width / 2, clipHolder->getContentSize().height / 2);
    }
}

void FightSkillEffect::updateSound()
{
    // A handle of -1 means no sound has been started. Any other value, including the refused
    // marker, ends the attempts.
    if (soundHandle != -1 || !isVisible()) return;
    const QuorGameObjSkillEffect* record = getRecord();
    if (!record || record->sound.size() < 2) return;
    const engine::Vec2 at = convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // An effect off screen stays silent but keeps its chance: in a window 1280 wide, one at x =
    // 1300 plays its sound once it moves to 1280 or less.
    if (at.x < 0 || at.y < 0 || at.x > win.width || at.y > win.height) return;
    if (!GameResourceName::check(record->sound, "skill effect sound")) {
        // Refused once (logged); not tried again.
        soundHandle = kRefusedSound;
        return;
    }
    char path[160];
    std::snprintf(path, sizeof path, "soundandroid/%s.ogg", record->sound.c_str());
    soundHandle = GameAudioManager::getInstance()->playEffect(path, false);
}
