// The battle controller: push handlers, joystick translation and the match countdown.
#include "fight/FightHandler.h"

#include "engine/base/Director.h"

#include "Widget/WidgetNum.h"
#include "Widget/WidgetTimeDown.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameSkillManager.h"
#include "data/QuorGameObjActiveSkill.h"
#include "fight/FightConsole.h"
#include "fight/FightMap.h"
#include "fight/FightPlayer.h"
#include "fight/FightPushRules.h"
#include "fight/FightSkillEffect.h"
#include "fight/FightUtil.h"
#include "fight/SceneFight.h"

#include "msg_fight.pb.h"

namespace {

// Routes battle pushes to the map, the fighters and the skill console, and joystick input to
// walking or steering. The constructor registers the push callbacks before init builds the map, so
// the handlers look the map up on each call and cope with its absence. A controlled effect
// switches the joystick from walking to steering until it ends or a rejoin resets it. The match
// countdown runs in two stages, a timer and then a number that reschedules itself each second, and
// a new end time can change either.
const char* const kCountdownKey = "lastTen";

}  // namespace

// When init fails, the delete runs the destructor, which also takes back the callbacks the
// constructor registered.
FightHandler* FightHandler::create(SceneFight* scene)
{
    auto* handler = new (std::nothrow) FightHandler();
    if (handler && handler->init(scene)) {
        handler->autorelease();
        return handler;
    }
    delete handler;
    return nullptr;
}

FightHandler::FightHandler()
{
    GameFightManager* fight = GameFightManager::getInstance();
    fight->setNotifyMoveDelegate(MakeDelegate(this, &FightHandler::onRspNotifyMove));
    fight->setNotifySkillDelegate(MakeDelegate(this, &FightHandler::onRspNotifySkill));
    fight->setNotifyMoveSkillDelegate(MakeDelegate(this, &FightHandler::onRspNotifyMoveSkill));
    fight->setFightSceneDelegate(MakeDelegate(this, &FightHandler::onRspFightScene));
    fight->setNotifyTriggerEffectDelegate(MakeDelegate(this, &FightHandler::onRspNotifyTriggerEffect));
    fight->setChangeSkillDirectionDelegate(MakeDelegate(this, &FightHandler::onRspChangeSkillDir));
    fight->setStopMoveSkillDelegate(MakeDelegate(this, &FightHandler::onRspStopMoveSkill));
    fight->setChangeFlogDelegate(MakeDelegate(this, &FightHandler::onRspChangeFlog));
}

FightHandler::~FightHandler()
{
    FightMap::removeSelf();
    // At shutdown the manager may be gone before this node, and then there are no callbacks left
    // to clear.
    if (!GameFightManager::hasInstance()) return;
    GameFightManager* fight = GameFightManager::getInstance();
    fight->setNotifyMoveDelegate(nullptr);
    fight->setNotifySkillDelegate(nullptr);
    fight->setNotifyMoveSkillDelegate(nullptr);
    fight->setFightSceneDelegate(nullptr);
    fight->setNotifyTriggerEffectDelegate(nullptr);
    fight->setChangeSkillDirectionDelegate(nullptr);
    fight->setStopMoveSkillDelegate(nullptr);
    fight->setChangeFlogDelegate(nullptr);
}

bool FightHandler::init(SceneFight* owner)
{
    if (!engine::Node::init()) return false;
    scene = owner;
    // The size must be set before initEndTime, which places the countdown by getContentSize().
    setContentSize(engine::Director::getInstance()->getWinSize());
    FightMap* map = FightMap::create(this);
    if (!map) return false;
    addChild(map);
    initEndTime(GameFightManager::getInstance()->endTime);
    return true;
}

void FightHandler::update(float dt)
{
    if (FightMap* map = FightMap::getInstance()) map->update(dt);
}

// --- Pushes ----------------------------------------------------------------------------------------

bool FightHandler::onRspNotifyMove(const qv::rsp_notify_move& msg)
{
    FightMap* map = FightMap::getInstance();
    if (map) map->onMemberMove(msg.moveuser(), msg.direction(), msg.pt(), msg.synchtime());
    return true;
}

bool FightHandler::onRspNotifySkill(const qv::rsp_notify_skill& msg)
{
    FightMap* map = FightMap::getInstance();
    if (!map) return true;
    // -1 tells the console that the push carried no action, as distinct from action 0.
    const int action = msg.has_action() ? msg.action() : -1;
    if (msg.skilluserid() == FightUtil::myUserId()) {
        if (console) console->runSkill(msg.skillid(), action);
        // The caster, whether the local player or another, is brought to its real point when the
        // skill starts.
        if (FightPlayer* me = map->getMyself()) me->quickMoveToRealPt();
    } else if (FightMember* member = map->getMemberByUid(msg.skilluserid(), false)) {
        member->quickMoveToRealPt();
    }
    return true;
}

bool FightHandler::onRspNotifyMoveSkill(const qv::rsp_norify_moveskill& msg)
{
    FightMap* map = FightMap::getInstance();
    if (!map) return false;
    const int direction = msg.has_direction() ? msg.direction() : 0;
    FightMember* caster = nullptr;
    if (msg.skilluserid() == FightUtil::myUserId()) {
        // The console is told before the fighter is looked up, so it runs the skill even when the
        // push then returns false for lack of a caster.
        if (console) console->runSkill(msg.skillid(), 0);
        caster = map->getMyself();
    } else {
        caster = map->getMemberByUid(msg.skilluserid(), false);
    }
    if (!caster) return false;
    const engine::Vec2 point = msg.has_pt() ? GameComm::parseFightPt(msg.pt()) : engine::Vec2(0, 0);
    map->runMoveSkill(msg.skillid(), msg.skilluserid(), static_cast<float>(direction), point, msg.time());
    return true;
}

bool FightHandler::onRspStopMoveSkill(const qv::rsp_stop_moveskill& msg)
{
    FightMap* map = FightMap::getInstance();
    if (!map) return true;
    if (FightMember* member = map->getMemberByUid(msg.fromuserid(), false)) {
        // Running actions are stopped first; a movement still under way would otherwise pull the
        // fighter off the point set below.
        member->stopAllActions();
        // The fighter is drawn at its real point, so both move there.
        const engine::Vec2 point = GameComm::parseFightPt(msg.pt());
        member->realPt = point;
        member->setPosition(point);
        member->clearMoveeffectList(msg.skillid());
    }
    return true;
}

bool FightHandler::onRspChangeSkillDir(const qv::rsp_change_skill_direction& msg)
{
    FightMap* map = FightMap::getInstance();
    if (map) map->changeEffectDirection(msg.fromuserid(), msg.skillid(), msg.effectid(), msg.index(), msg.direction());
    return true;
}

bool FightHandler::onRspChangeFlog(const GameFightManager&)
{
    if (FightMap* map = FightMap::getInstance()) map->changeFog();
    return true;
}

bool FightHandler::onRspFightScene(const qv::rsp_fight_scene& msg)
{
    FightMap* map = FightMap::getInstance();
    if (!map) return true;
    // The end time is optional in this push; without it the running countdown stays as it is.
    if (msg.has_endtime()) initEndTime(msg.endtime());
    GameFightManager* fight = GameFightManager::getInstance();
    const int me = FightUtil::myUserId();
    // The message says who changed, while the data shown comes from the manager's records. A
    // fighter can have a clone on the map, found by passing true, and the two must be refreshed or
    // removed together.
    for (const qv::obj_fightuser& entry : msg.members()) {
        const int uid = entry.userid();
        // Tested before the removal case, so an entry for the local player never deletes its
        // fighter here.
        if (uid == me) {
            QuorGameObjFightUser* mine = fight->getMySelf();
            if (FightPlayer* player = map->getMyself()) player->refreshData(mine, false);
            if (FightMember* clone = map->getMemberByUid(uid, true)) clone->refreshData(mine, false);
            if (entry.scorespans_size() > 0 && scene) scene->refreshScoreSpan();
        } else if (entry.opt() == 2) {
            map->DeleteMember(uid);
            map->DeleteMember(map->getMemberByUid(uid, true));
        } else {
            QuorGameObjFightUser* record = fight->getMemberByUserId(uid);
            if (FightMember* member = map->getMemberByUid(uid, false)) {
                member->refreshData(record, false);
                if (FightMember* clone = map->getMemberByUid(uid, true)) clone->refreshData(record, false);
            } else if (record) {
                map->AddMember(record, false);
            }
        }
    }
    return true;
}

bool FightHandler::onRspNotifyTriggerEffect(const qv::rsp_notify_trigger_effect& msg)
{
    FightMap* map = FightMap::getInstance();
    if (!map) return true;
    const int me = FightUtil::myUserId();
    for (const qv::obj_trigger_effect& entry : msg.effects()) {
        const int rotate = entry.has_rotate() ? entry.rotate() : 0;
        const int target = entry.has_touserid() ? entry.touserid() : -1;
        // -1 stands for no source effect and for no target. Index 0 is a valid source, so the
        // check below uses >= 0.
        const int source = entry.has_fromeffectindex() ? entry.fromeffectindex() : -1;
        // An entry chained from an effect that is gone ends the push: the later entries depend on it.
        if (entry.has_fromeffectindex() && target >= 0 && source >= 0 && !map->getEffectByIndex(source)) return false;
        if (entry.action() == 0) {
            map->AddEffect(entry.skillid(), entry.fromeuserid(), 0, static_cast<float>(entry.direction()),
                           GameComm::parseFightPt(entry.pt()), entry.effectid(), entry.time(), entry.index(), rotate,
                           target, source);
        } else if (entry.action() == 1) {
            map->DeleteEffect(entry.index());
        }
        // Runs after the map has added or deleted the effect, so the joystick is switched only
        // once the map is up to date.
        if (entry.fromeuserid() == me) onControl(entry.skillid(), entry.effectid(), entry.index(), entry.action());
    }
    return true;
}

bool FightHandler::onRspReviseTime(const qv::rsp_revise_time& msg)
{
    if (FightMap* map = FightMap::getInstance()) map->onReviseTime(msg);
    return true;
}

void FightHandler::switchClipNode()
{
    if (FightMap* map = FightMap::getInstance()) map->switchClipNode();
}

// --- Controlled effects and the joystick ------------------------------------------------------------

void FightHandler::onControl(int skillId, int effectId, int index, int action)
{
    const QuorGameObjActiveSkill* skill = GameSkillManager::getInstance()->getActiveSkillById(skillId);
    // Just the skill's own effect with cdtype 1 takes over the joystick; other effects of the same
    // skill leave the control state untouched.
    if (!skill || skill->cdtype != 1 || skill->effectid != effectId) return;
    FightMap* map = FightMap::getInstance();
    FightPlayer* me = map ? map->getMyself() : nullptr;
    // Each controlled effect starts unsteered, and the next one must not inherit this one's side.
    steering = 0;
    controlledIndex = index;
    // Action 0 holds the fighter still and gives the joystick to the effect. Any other action
    // frees both.
    if (action == 0) {
        if (me) me->isImmobile = true;
        controlledSkill = skillId;
    } else {
        if (me) me->isImmobile = false;
        controlledSkill = 0;
    }
}

int FightHandler::getSkillDirForConsoleMove(float x, float y, float e, int current)
{
    return FightPushRules::steeringFor(x, y, e, current);
}

void FightHandler::sendSteering(int value)
{
    // An unknown skill is still sent, with effect id 0.
    const QuorGameObjActiveSkill* skill = GameSkillManager::getInstance()->getActiveSkillById(controlledSkill);
    // Only a turn that went out is the one the server steers by; an unsent one is tried again.
    if (GameFightManager::getInstance()->onReqChangeSkillDirection(controlledSkill, skill ? skill->effectid : 0,
                                                                   controlledIndex, value))
        steering = value;
}

void FightHandler::resetForRejoin()
{
    // Just the local state is cleared; no steering request goes out.
    controlledSkill = 0;
    controlledIndex = 0;
    steering = 0;
}

void FightHandler::onPlayerMove(float dt, float x, float y)
{
    FightMap* map = FightMap::getInstance();
    if (!map) return;
    // With no controlled skill the stick walks the fighter.
    if (controlledSkill <= 0) {
        map->onPlayerMove(dt, x, y);
        return;
    }
    const FightSkillEffect* effect = map->getEffectByIndex(controlledIndex);
    // While a skill is controlled but its effect isn't on the map, the stick does nothing: it
    // neither steers nor walks.
    if (!effect) return;
    const int side = getSkillDirForConsoleMove(x, y, effect->getDirection(), steering);
    // The stick is read again and again, but a request goes out only on a change. If steering is 0
    // and the rule gives 1, one request is sent; once it is accepted, later readings of 1 send
    // nothing.
    if (side != steering) sendSteering(side);
}

void FightHandler::onPlayerStop()
{
    if (FightMap* map = FightMap::getInstance()) map->onPlayerStop();
    // Letting go of the stick straightens the effect, unless it is already unsteered.
    if (steering != 0 && controlledSkill > 0) sendSteering(0);
}

// --- Match countdown ---------------------------------------------------------------------------------

void FightHandler::initEndTime(int endTime)
{
    // Seconds left by the server's clock: an end time of 1000 at server time 940 gives 60. It is
    // negative when the end has passed.
    const int remaining = endTime - GameManager::getInstance()->getPreciseServerTime();
    // planCountdown gets a snapshot of what is shown and decides; the code below only carries out
    // its plan.
    FightCountdownState state;
    state.hasNumber = lastTenNumber != nullptr;
    state.numberValue = lastTenNumber ? lastTenNumber->getValue() : 0;
    state.hasTimer = matchTimer != nullptr;
    state.timerValue = matchTimer ? matchTimer->getValue() : 0;
    const FightCountdownPlan plan = planCountdown(remaining, state);
    // Removals come before creations, because showLastTen would reuse a number that is still
    // there.
    if (plan.removeTimer) removeMatchTimer();
    if (plan.removeNumber && lastTenNumber) {
        // The pending tick goes with the number, so it can't shorten the first second of a later
        // one.
        unschedule(kCountdownKey);
        lastTenNumber->removeFromParent();
        lastTenNumber = nullptr;
    }
    if (plan.number != FightCountdownPlan::Number::Keep) showLastTen(plan.value);
    if (plan.timer == FightCountdownPlan::Timer::Create) {
        const engine::Size win = getContentSize();
        matchTimer = WidgetTimeDown::create(plan.value, 10, 1, 2, 20, engine::Color4B(255, 255, 255, 255));
        if (matchTimer) {
            matchTimer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            matchTimer->setPosition(win.width / 2, win.height - matchTimer->getContentSize().height / 2 - 3);
            matchTimer->setDelegate(MakeDelegate(this, &FightHandler::onGameTimeOver));
            addChild(matchTimer);
        }
    } else if (plan.timer == FightCountdownPlan::Timer::SetFrom && matchTimer) {
        matchTimer->setFrom(plan.value);
    }
}

void FightHandler::removeMatchTimer()
{
    if (!matchTimer) return;
    // Detached first, so the timer can't call back into this controller once it is dropped.
    matchTimer->setDelegate(nullptr);
    matchTimer->removeFromParent();
    matchTimer = nullptr;
}

void FightHandler::showLastTen(int value)
{
    // An existing number is reused: its value changes and its running actions are stopped.
    if (lastTenNumber) {
        lastTenNumber->ChangNum(value);
        lastTenNumber->stopAllActions();
    } else {
        lastTenNumber = WidgetNum::create("other/fight_downnum.png", value, 1.4f, true, false, 0.1f);
        if (!lastTenNumber) return;
        const engine::Size win = getContentSize();
        lastTenNumber->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        lastTenNumber->setPosition(win.width / 2, win.height - lastTenNumber->getContentSize().height / 2 - 3);
        addChild(lastTenNumber);
    }
    // Each call books one tick, and the tick calls back here with the next lower value, which
    // keeps the count going. If the number couldn't be created, the return above means no tick is
    // booked.
    scheduleOnce([this](float) { onLastTenCountDown(); }, 1.0f, kCountdownKey);
}

bool FightHandler::onGameTimeOver(void*)
{
    // The timer is removed from inside its own callback; the engine keeps it alive to the end of the call.
    removeMatchTimer();
    // The number takes over from the timer at 10, in the same place at the top of the window.
    showLastTen(10);
    return true;
}

void FightHandler::onLastTenCountDown()
{
    if (!lastTenNumber) return;
    const int value = lastTenNumber->getValue() - 1;
    // Zero is shown for its full second too. Starting from 10, the number is removed 11 ticks
    // later, when the value would become -1, and no further tick is booked.
    if (value < 0) {
        lastTenNumber->removeFromParent();
        lastTenNumber = nullptr;
        return;
    }
    showLastTen(value);
}
