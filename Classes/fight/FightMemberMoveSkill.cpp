// A fighter's move skills: the start, action and end phases of a dash, leap or blink, timed on the
// fighter's own actions, and their clearing.
#include "fight/FightMember.h"

#include "engine/actions/ActionFade.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/ActionMove.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/RefPtr.h"

#include "core/GameAudioManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "fight/FightIntObject.h"
#include "fight/FightMemberMath.h"
#include "fight/FightPushRules.h"
#include "particle/ParticleEffect.h"

#include <algorithm>

namespace {

// The long dash waits this much before setting off.
constexpr float kLongDashExtraSeconds = 0.75f;
// Both values are compared with the row's action; any other value takes the branch that fades the
// fighter out and then places it.
constexpr int kLongDashSprite = 1007;
constexpr int kActionDash = 1;
constexpr int kActionLeap = 2;

// A node without a stored handle reads as -1, so nodes that never got a sound are skipped; 0
// already counts as a real handle.
void stopSoundOf(engine::Node* node)
{
    const int sound = FightIntObject::of(node->getUserObject(), -1);
    if (sound >= 0) GameAudioManager::getInstance()->stopEffect(sound);
}

const QuorGameObjMoveSkillInfo* moveRow(int skillId)
{
    return GameSkillManager::getInstance()->getSkillMoveSkillInfoById(skillId);
}

}  // namespace

// Runs as an action of the fighter, beside its travel, so stopAllActions also drops a pending
// phase and the nodes held by its callback. A negative wait counts as zero.
void FightMember::scheduleMoveStep(float seconds, std::function<void()> step)
{
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(std::max(0.0f, seconds)), engine::CallFunc::create(std::move(step))}));
}

// Starts one phase's sound and particle, and returns null when there is no particle. The skill id
// becomes the node's tag, from which the next phase looks its row up again.
engine::Node* FightMember::addMoveEffect(const std::string& name, const std::string& sound, int skillId)
{
    engine::Node* effect = FightMemberMath::isParticleName(name) ? particle(name) : nullptr;
    int handle = -1;
    if (FightMemberMath::isSoundName(sound))
        handle = GameAudioManager::getInstance()->playEffect(("soundandroid/" + sound + ".ogg").c_str(), false);
    if (!effect) return nullptr;
    if (handle >= 0) effect->setUserObject(FightIntObject::create(handle));
    // The list holds a reference of its own besides the parent's. Each entry needs exactly one
    // matching release, in onMoveSkillFinish or in clearLeftoverMoveEffects.
    effect->retain();
    moveEffects.push_back(effect);
    addChild(effect, 0, skillId);
    return effect;
}

// First phase. Both lookups come before the flags are set, so an unknown skill leaves the fighter
// untouched. From here each phase schedules the next: start, action, end, finish.
void FightMember::runMoveSkill(int skillId, int value, const engine::Vec2& target, int)
{
    if (!GameSkillManager::getInstance()->getActiveSkillById(skillId)) return;
    const QuorGameObjMoveSkillInfo* row = moveRow(skillId);
    if (!row) return;
    isImmobile = true;
    inMoveSkill = true;
    // Stands in for a missing start particle: the next phase needs a node whose tag is the skill
    // id.
    engine::Node* placeholder = engine::Node::create();
    addChild(placeholder, 0, skillId);
    const engine::Size own = getContentSize();
    engine::Node* start = addMoveEffect(row->qseffect, row->qsmusic, skillId);
    if (start) start->setPosition(own.width / 2, own.height / 2);
    // Without a target point the fighter stays where it is.
    moveTarget = FightPushRules::isUsablePoint(target) ? target : getPosition();
    // The step holds the node it hands on; a stopped step lets it go with the action.
    engine::RefPtr<engine::Node> from(start ? start : placeholder);
    scheduleMoveStep(FightMemberMath::waitSeconds(row->qseffecttime),
                     [this, from, value] { onMoveSkillRunActionEffect(from.get(), value); });
}

// Second phase. A particle from the start phase only loses its sound here; it stays attached and
// listed until the final clearing, while a plain placeholder handed on is removed.
void FightMember::onMoveSkillRunActionEffect(engine::Node* node, int value)
{
    const int skillId = node->getTag();
    const QuorGameObjMoveSkillInfo* row = moveRow(skillId);
    if (dynamic_cast<ParticleEffect*>(node))
        stopSoundOf(node);
    else
        node->removeFromParent();
    if (!row) return;
    engine::Node* placeholder = engine::Node::create();
    addChild(placeholder, 0, skillId);
    engine::Node* effect = addMoveEffect(row->actioneffect, row->movemusic, skillId);
    if (effect) effect->setRotation(static_cast<float>(-value));

    const QuorGameObjSprite* longDash = GameRoleManager::getInstance()->getSpriteById(kLongDashSprite);
    const float extra = longDash && longDash->activeskill2 == skillId ? kLongDashExtraSeconds : 0.0f;
    const engine::Vec2 at = getPosition();
    const FightMemberMath::MoveTiming timing =
        FightMemberMath::moveTiming(at.distance(moveTarget), row->actiontime, row->maxmove, extra);
    engine::RefPtr<engine::Node> next(effect ? effect : placeholder);
    // Scheduled apart from the travel below; both run on the fighter at the same time, so
    // timing.phase alone decides when the end phase starts.
    scheduleMoveStep(timing.phase, [this, next] { onMoveSkillRunEndEffect(next.get()); });

    const engine::Size own = getContentSize();
    const engine::Vec2 centre(own.width / 2, own.height / 2);
    if (row->action == kActionDash || row->action == kActionLeap) {
        if (effect) effect->setPosition(centre);
        engine::FiniteTimeAction* travel =
            timing.move > 0 ? static_cast<engine::FiniteTimeAction*>(engine::MoveTo::create(timing.move, moveTarget))
                            : engine::Place::create(moveTarget);
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(timing.extra), travel, engine::DelayTime::create(timing.after)}));
        // This trail stays where the fighter set off while the fighter carries it along.
        if (effect && row->action == kActionDash && row->actioneffect == "role_1007_move1") {
            // The effect is a child of the fighter, so it moves by the opposite offset over the
            // same time. From (100, 100) to (300, 100) the fighter gains 200 in x and the effect
            // loses 200 in its parent's space. The waits must match the fighter's sequence, or the
            // trail would drift.
            engine::FiniteTimeAction* back =
                timing.move > 0
                    ? static_cast<engine::FiniteTimeAction*>(engine::MoveBy::create(timing.move, at - moveTarget))
                    : engine::Place::create(centre + (at - moveTarget));
            effect->runAction(engine::Sequence::create(
                {engine::DelayTime::create(timing.extra), back, engine::DelayTime::create(timing.after)}));
        }
        return;
    }
    // Converts the target into the fighter's own space while it still stands at the old point: at
    // (100, 100), with target (250, 100) and a size of 80 by 80, the effect goes to (190, 40).
    if (effect) effect->setPosition(moveTarget - at + centre);
    const float action = FightMemberMath::waitSeconds(row->actiontime);
    runAction(engine::Sequence::create({engine::FadeOut::create(action), engine::Place::create(moveTarget)}));
}

// Third phase. No placeholder is made here, since the finish step needs no skill id and accepts a
// null node.
void FightMember::onMoveSkillRunEndEffect(engine::Node* node)
{
    const int skillId = node->getTag();
    if (dynamic_cast<ParticleEffect*>(node))
        stopSoundOf(node);
    else
        node->removeFromParent();
    const QuorGameObjMoveSkillInfo* row = moveRow(skillId);
    if (!row) return;
    engine::Node* effect = addMoveEffect(row->endeffect, row->endmusic, skillId);
    if (effect) {
        const engine::Size own = getContentSize();
        effect->setPosition(moveTarget - getPosition() + engine::Vec2(own.width / 2, own.height / 2));
    }
    engine::RefPtr<engine::Node> last(effect);
    scheduleMoveStep(FightMemberMath::waitSeconds(row->endeffecttime), [this, last] { onMoveSkillFinish(last.get()); });
}

// Last phase. The end effect leaves the list before the clearing, so its reference is not released
// twice.
void FightMember::onMoveSkillFinish(engine::Node* node)
{
    if (node) {
        stopSoundOf(node);
        node->removeFromParent();
        auto it = std::find(moveEffects.begin(), moveEffects.end(), node);
        if (it != moveEffects.end()) {
            moveEffects.erase(it);
            node->release();
        }
    }
    clearMoveeffectList(0);
    // Dead reckoning goes on from where the skill left the fighter.
    realPt = getPosition();
}

void FightMember::clearMoveeffectList(int)
{
    stopAllActions();
    isImmobile = false;
    // Must be false before the last call, which does nothing while a move skill runs.
    inMoveSkill = false;
    moveTarget = engine::Vec2(0, 0);
    clearLeftoverMoveEffects();
}

void FightMember::clearLeftoverMoveEffects()
{
    if (inMoveSkill || moveEffects.empty()) return;
    // Taken out first: removing an effect may run code that looks at the list.
    std::vector<engine::Node*> effects;
    effects.swap(moveEffects);
    for (engine::Node* effect : effects) {
        stopSoundOf(effect);
        effect->removeFromParent();
        effect->release();
    }
}
