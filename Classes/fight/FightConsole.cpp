// The skill console.
#include "fight/FightConsole.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/render/Sprite.h"

#include "Widget/DialogTip.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/PlayerGuideManager.h"
#include "data/QuorGameObjActiveSkill.h"
#include "data/QuorGameObjSkillEffect.h"
#include "data/QuorGameObjSprite.h"
#include "fight/FightGuideHandler.h"
#include "fight/FightHandler.h"
#include "fight/FightMap.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillBtn.h"
#include "fight/FightSkillRules.h"
#include "fight/FightUtil.h"

#include <cmath>

using namespace FightSkillRules;

namespace {

// The marker is found again by this name on the fighter each time, so the console holds no pointer
// that could outlive the fighter it was attached to.
constexpr const char* kMarkerName = "zhishi";

// Both buttons share their pictures and the release callback; only the range picture differs.
FightSkillBtn* makeButton(FightConsole* console, const char* rangePicture)
{
    return FightSkillBtn::create("fight_attack01.png", "fight_attack01.png",
                                 MakeDelegate(console, &FightConsole::onSkillBtnCallback), "fight_attack01_u.png",
                                 "fight_attack01_r.png", "fight_attack01_g.png", "fight_attack01_l.png", console,
                                 rangePicture);
}

// Looked up on each use rather than kept in a field. It is null while there is no map, so each
// caller tests the result before touching the fighter.
FightPlayer* localFighter()
{
    FightMap* map = FightMap::getInstance();
    return map ? map->getMyself() : nullptr;
}

}  // namespace

FightConsole* FightConsole::create(FightHandler* handler)
{
    return engine::createAutoreleased<FightConsole>(handler);
}

// A missing sprite row is not a failure: the buttons are still built, with skill 0, and useSkill
// looks the skill up again on release. Only a failed base layer or button makes init return false.
bool FightConsole::init(FightHandler* owner)
{
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    handler = owner;
    const QuorGameObjFightUser* me = GameFightManager::getInstance()->getMySelf();
    const QuorGameObjFightSprite* mine = me ? me->getFightSprite() : nullptr;
    ownSprite = mine ? GameRoleManager::getInstance()->getSpriteById(mine->spiriteid) : nullptr;
    if (!ownSprite) engine::log("skill console: no sprite row of the own fighter; the buttons have no skill");

    first = makeButton(this, "other/fight_sklbtn_bg1.png");
    if (!first) return false;
    const engine::Size a = first->getContentSize();
    first->setPosition(win.width - a.width / 2 - 35, a.height / 2 + 56);
    first->setSkillId(ownSprite ? ownSprite->activeskill1 : 0);
    addChild(first);

    second = makeButton(this, "other/fight_sklbtn_bg2.png");
    if (!second) return false;
    second->setScale(0.8f);
    const engine::Size b = second->getContentSize();
    // The second button is laid out from the first one's position and width, so the first must
    // already be placed here.
    second->setPosition(first->getPositionX() - a.width / 2 - b.width / 2 - 21, first->getPositionY() + 7);
    second->setSkillId(ownSprite ? ownSprite->activeskill2 : 0);
    addChild(second);
    // This only hides the button. It still exists as a child with its skill set, so
    // getBtnBySkillId and updateConsole go on reaching it.
    if (PlayerGuideManager::getInstance()->isGuiding) second->setVisible(false);

    cancelIcon = engine::Sprite::create("other/fight_skillcancel.png");
    cancelIcon->setPosition(win.width - 265, win.height - 200);
    cancelIcon->setVisible(false);
    cancelIcon->setScale(1.2f);
    addChild(cancelIcon);
    return true;
}

// A negative action carries no status for a button and is dropped, as is a skill that neither
// button holds.
void FightConsole::runSkill(int skillId, int action)
{
    if (action < 0) return;
    if (FightSkillBtn* button = getBtnBySkillId(skillId)) button->touchEvent(action);
}

FightSkillBtn* FightConsole::getBtnBySkillId(int skillId) const
{
    if (first && first->getSkillId() == skillId) return first;
    if (second && second->getSkillId() == skillId) return second;
    return nullptr;
}

// The record is fetched from the manager on each call, and either step of the chain may be null.
const QuorGameObjSkillCD* FightConsole::ownSkillCD(int skillId) const
{
    const QuorGameObjFightUser* me = GameFightManager::getInstance()->getMySelf();
    const QuorGameObjFightSprite* mine = me ? me->getFightSprite() : nullptr;
    return mine ? mine->getSkillCD(skillId) : nullptr;
}

// Both the sprite and the skill must match, so another fighter's first skill gets no marker.
// Without a sprite row the answer is false.
bool FightConsole::isMarkerSkill(int skillId) const
{
    return ownSprite && ownSprite->id == MARKER_SPRITE && skillId == ownSprite->activeskill1;
}

// The result tells the button about visibility only; whether a request went out is used here, to
// decide about the charge.
bool FightConsole::onSkillBtnCallback(void* arg)
{
    auto* button = static_cast<FightSkillBtn*>(arg);
    if (!button) return isVisible();
    // A charge whose release sent nothing would otherwise stay charging, and no later press would arm.
    if (!useSkill(button)) button->cancelCharge();
    return isVisible();
}

// The checks run from cheap to specific: visibility, cool-down, skill record, replacement,
// bullets, immobility. Only then is the request built. Each false return makes onSkillBtnCallback
// cancel the charge, so a new early exit must return false too.
bool FightConsole::useSkill(FightSkillBtn* button)
{
    if (!isVisible()) return false;
    const int status = button->getStatus();
    if (status == STATUS_COOLDOWN) return false;
    GameSkillManager* skills = GameSkillManager::getInstance();
    const QuorGameObjActiveSkill* skill = skills->getActiveSkillById(button->getSkillId());
    if (!skill) {
        engine::log("skill console: no record of skill %d; nothing sent", button->getSkillId());
        return false;
    }
    FightPlayer* me = localFighter();
    const QuorGameObjFightUser* record = GameFightManager::getInstance()->getMySelf();
    const QuorGameObjFightSprite* mine = record ? record->getFightSprite() : nullptr;
    // The fight sprite's status carries the fighter's status bits as the server sent them.
    if (mine && mine->status > 0 && (mine->status & THIRD_SKILL_BIT) && skill->thirdskillid > 0)
        if (const QuorGameObjActiveSkill* third = skills->getActiveSkillById(skill->thirdskillid)) skill = third;
    const int action = actionForStatus(status);

    if (status == STATUS_READY || status == STATUS_CHARGING) {
        // A sprite whose maxbulletcnt is 0 is exempt from the bullet check. The cost compared is
        // that of the skill after any replacement.
        if (ownSprite && ownSprite->maxbulletcnt != 0 && mine && mine->bullet < skill->consumebullet) {
            const int now = GameManager::getInstance()->getPreciseServerTime();
            if (bulletTipDue(now, lastBulletTip)) {
                lastBulletTip = now;
                DialogTip::getInstance()->addTip(FightUtil::str(TEXT_NO_BULLET, 0), nullptr);
                return false;
            }
        }
    }

    // An immobile fighter may still send while the handler reports a controlled skill, so that a
    // skill already under way can be steered. A null handler counts as not steering.
    const bool steering = handler && handler->getControlledSkill() > 0;
    if (me && me->isImmobile && !steering) return false;
    // Move skills leave by their own path, which takes no hold time.
    if (skill->skilltype == 1) return onReqMoveSkill(skill->skillid, button->getTouchDirection(), action);
    if (isMarkerSkill(skill->skillid) && me) me->removeChildByName(kMarkerName);
    return onReqNormalSkill(skill->skillid, button->getTouchDirection(), action, button->getHoldTime());
}

bool FightConsole::onReqNormalSkill(int skillId, int direction, int action, float holdSeconds)
{
    // Seconds become whole milliseconds with the fraction cut off: 0.75 s is sent as 750.
    const int touchTime = static_cast<int>(holdSeconds * 1000);
    // The refusal comes before lastRequest and requestCount change, so a skill held back for want
    // of an enemy is not counted as a request and is not played in the tutorial. A missing effect
    // record or map also refuses.
    if (skillId == NEAR_ENEMY_SKILL) {
        GameSkillManager* skills = GameSkillManager::getInstance();
        const QuorGameObjActiveSkill* skill = skills->getActiveSkillById(skillId);
        const QuorGameObjSkillEffect* effect = skill ? skills->getSkillEffectById(skill->effectid) : nullptr;
        FightMap* map = FightMap::getInstance();
        if (!effect || !map || !map->checkHasEnemyNearby(static_cast<float>(effect->long_))) return false;
    }
    // Stored before the manager is called, so it is kept even when the manager returns 0.
    lastRequest = {skillId, direction, action, touchTime};
    ++requestCount;
    const bool sent = GameFightManager::getInstance()->onReqSkill(skillId, direction, action, touchTime) != 0;
    // playForGuide stands first on purpose: with the operands swapped, a successful send would
    // short-circuit the expression and the tutorial would not play the skill.
    return playForGuide(skillId) || sent;
}

bool FightConsole::onReqMoveSkill(int skillId, int direction, int action)
{
    // The touch time is fixed at 0 for move skills.
    lastRequest = {skillId, direction, action, 0};
    ++requestCount;
    const bool sent = GameFightManager::getInstance()->onReqSkill(skillId, direction, action, 0) != 0;
    return playForGuide(skillId) || sent;
}

bool FightConsole::playForGuide(int skillId)
{
    // The tutorial sends nothing: its controller plays the skill in the server's place.
    if (!GameFightManager::getInstance()->tutorialBattle) return false;
    // A null handler, or one that is not the tutorial's controller, gives null here and the caller
    // falls back on the result of the send.
    auto* tutorial = dynamic_cast<FightGuideHandler*>(handler);
    if (!tutorial) return false;
    tutorial->makeSkillDataForGuide(skillId);
    return true;
}

void FightConsole::onChargeStarted(FightSkillBtn* button)
{
    FightPlayer* me = localFighter();
    // The search for an existing marker keeps repeated calls from stacking several on one fighter.
    if (!me || !button || !isMarkerSkill(button->getSkillId()) || me->getChildByName(kMarkerName)) return;
    engine::Sprite* marker = engine::Sprite::create("other/fight_zhishi.png");
    marker->setName(kMarkerName);
    // No position is set here; updateMarker places the marker while the first button is held.
    me->addChild(marker);
}

void FightConsole::onChargeEnded(FightSkillBtn* button)
{
    FightPlayer* me = localFighter();
    if (me && button && isMarkerSkill(button->getSkillId())) me->removeChildByName(kMarkerName);
}

void FightConsole::resetForRejoin()
{
    if (first) first->clearPress();
    if (second) second->clearPress();
}

// Only the first button is examined, because init gives it activeskill1, the one skill
// isMarkerSkill accepts.
void FightConsole::updateMarker()
{
    FightPlayer* me = localFighter();
    if (!first || !first->isHolding() || !isMarkerSkill(first->getSkillId()) || !me) return;
    engine::Node* marker = me->getChildByName(kMarkerName);
    if (!marker) return;
    const QuorGameObjActiveSkill* skill = GameSkillManager::getInstance()->getActiveSkillById(first->getSkillId());
    const float reach = chargeReach(skill ? skill->appear.get() : nullptr, first->getHoldTime());
    const float a = me->getDirection() * 0.017453292f;
    // The direction is in degrees and is converted to radians above. The reach is measured from
    // the point (bodyRadius, bodyRadius) in the fighter's own coordinates: with a radius of 40, a
    // reach of 100 and direction 90, the marker lands at about (40, 140).
    marker->setPosition(me->bodyRadius + reach * std::cos(a), me->bodyRadius + reach * std::sin(a));
}

void FightConsole::updateConsole(float dt)
{
    if (first) first->update(dt);
    if (second) second->update(dt);
    // Comes after the buttons' updates, so the marker follows the hold time as it stands after
    // this frame.
    updateMarker();
}
