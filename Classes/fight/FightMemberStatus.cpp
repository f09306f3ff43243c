// A fighter's status bits and buffs turned into effects and into its held flag.
#include "fight/FightMember.h"

#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

#include "core/GameAudioManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/QuorGameObjFightUser.h"
#include "fight/FightIntObject.h"
#include "fight/FightMemberMath.h"
#include "fight/SceneFight.h"

namespace {

// Seconds a buff's creation effect stays.
constexpr float kBuffCreateSeconds = 5.0f;

}  // namespace

// Acts only when the status value differs from the last one seen, so a repeated record does not
// restart effects. The held flag is cleared and built again from the new bits.
void FightMember::refreshStatus(bool)
{
    const QuorGameObjFightUser* record = getRecord();
    if (!record || !record->getFightSprite()) return;
    const int s = record->getFightSprite()->status;
    if (s == statusBits) return;
    statusBits = s;
    isImmobile = false;
    // A clone only keeps the bits: it removes itself once the clone bit clears.
    if (isClone) return;
    if (s & FightMemberMath::STATUS_DEAD) {
        setBallVisible(false);
        runDieEffect();
        isImmobile = true;
    } else {
        setBallVisible(true);
        removeChildByTag(FightMemberMath::TAG_DIE_EFFECT);
        // Revived before the effect ended: its end has nothing left to do but would free a held fighter.
        dieTimeLeft = -1;
        if (isLocal())
            if (SceneFight* scene = SceneFight::getLive()) scene->clearRevive();
    }
    // Every table entry is visited, set or not, so cleared bits lose their effects in the same
    // pass. This must follow the reset of isImmobile, which held bits set again.
    for (const FightMemberMath::StatusEffect& effect : FightMemberMath::statusEffects())
        applyStatusBit(effect.bit, effect.tag, effect.particle, effect.secondParticle, (s & effect.bit) != 0);
    if (s & FightMemberMath::STATUS_TELEPORT) {
        const QuorGameObjFightSprite* sprite = record->getFightSprite();
        setPosition(static_cast<float>(sprite->ptx), static_cast<float>(sprite->pty));
    }
}

void FightMember::applyStatusBit(int bit, int tag, const char* name, const char* second, bool set)
{
    if (!set) {
        removeChildByTag(tag);
        if (bit == FightMemberMath::STATUS_CLONE) cloneTimeLeft = -1;
        return;
    }
    // Comes before the check for an existing child: refreshStatus has just cleared the flag, and
    // an effect still shown from an earlier status would otherwise return below with the fighter
    // no longer held.
    if (FightMemberMath::isHeld(bit)) isImmobile = true;
    if (getChildByTag(tag)) return;
    const engine::Size own = getContentSize();
    const engine::Vec2 centre(own.width / 2, own.height / 2);
    if (bit == FightMemberMath::STATUS_CLONE) {
        // The empty holder occupies the tag, so a later pass with the bit still set returns above
        // and showFenshenEffect is not run again.
        engine::Node* holder = engine::Node::create();
        holder->setPosition(centre);
        addChild(holder, 0, tag);
        showFenshenEffect();
        return;
    }
    if (second) {
        // Both particles hang under one tagged holder, so a single removeChildByTag takes them
        // away together.
        engine::Node* holder = engine::Node::create();
        holder->setPosition(centre);
        addChild(holder, 0, tag);
        for (const char* each : {name, second})
            if (engine::Node* effect = particle(each)) holder->addChild(effect, 0, tag);
        return;
    }
    if (!name) return;
    engine::Node* effect = particle(name);
    if (!effect) return;
    // Bit 0x1 shows at the top edge, the others in the middle: for a fighter 80 by 100 that is
    // (40, 100) against (40, 50).
    effect->setPosition(bit == 0x1 ? engine::Vec2(own.width / 2, own.height) : centre);
    addChild(effect, 0, tag);
}

// Compares each table row with the active buffs: inactive ones are removed, active ones not yet
// shown are created. The tag, base plus buffid, links a row to its node, so a repeated call leaves
// buffs already shown as they are.
void FightMember::refreshBuff()
{
    const QuorGameObjFightUser* record = getRecord();
    if (!record || !record->getFightSprite() || !buffHolder) return;
    const int buffs = record->getFightSprite()->buffs;
    PlayerLocalDataManager* table = PlayerLocalDataManager::getInstance();
    for (int i = 0; i < table->getBuffsCount(); ++i) {
        const QuorGameLocalObjBuff* row = table->getBuffByIndex(i);
        const int tag = FightMemberMath::TAG_BUFF_EFFECT_BASE + row->buffid;
        engine::Node* shown = buffHolder->getChildByTag(tag);
        if (!FightMemberMath::isBuffActive(row->buffid, buffs)) {
            if (shown) shown->removeFromParent();
            continue;
        }
        if (shown || row->file.size() < 2) continue;
        // A missing effect is tried again on the next refresh.
        engine::Node* effect = particle(row->file);
        if (!effect) continue;
        // placeBuffs reads this type back to decide whether the effect turns with the fighter.
        effect->setUserObject(FightIntObject::create(row->positiontype));
        effect->setPosition(FightMemberMath::buffOffset(row->positiontype, bodyRadius, 0));
        effect->setCascadeOpacityEnabled(true);
        buffHolder->addChild(effect, 0, tag);

        int sound = -1;
        if (!row->sound.empty())
            sound = GameAudioManager::getInstance()->playEffect(("soundandroid/" + row->sound + ".ogg").c_str(), false);
        if (engine::Node* created = particle(row->file + "_create")) {
            const engine::Size own = getContentSize();
            created->setPosition(own.width / 2, own.height / 2);
            created->setCascadeOpacityEnabled(true);
            // The creation effect carries the sound handle so that the callback can stop it; -1
            // means no sound was started.
            created->setUserObject(FightIntObject::create(sound));
            // Timed on the effect itself, so that a move skill stopping the fighter leaves it alone.
            created->runAction(engine::Sequence::create(
                {engine::DelayTime::create(kBuffCreateSeconds),
                 engine::CallFuncN::create([this](engine::Node* node) { onCreateBuffEffectCallback(node); })}));
            addChild(created);
        }
    }
}

// The sound is stopped first because its handle is reached through the node, which may be freed on
// removal.
void FightMember::onCreateBuffEffectCallback(engine::Node* effect)
{
    if (!effect) return;
    const int sound = FightIntObject::of(effect->getUserObject(), -1);
    if (sound >= 0) GameAudioManager::getInstance()->stopEffect(sound);
    effect->removeFromParent();
}

// An effect without a stored type counts as type 0. Type 4 also gets a new position, as its offset
// is worked out from the direction; the other turning types only rotate in place.
void FightMember::placeBuffs()
{
    if (!buffHolder || buffHolder->getChildrenCount() == 0) return;
    for (engine::Node* effect : buffHolder->getChildren()) {
        const int type = FightIntObject::of(effect->getUserObject(), 0);
        if (!FightMemberMath::followsDirection(type)) continue;
        effect->setRotation(-direction);
        if (type == 4) effect->setPosition(FightMemberMath::buffOffset(type, bodyRadius, direction));
    }
}
