// The battle relay: battle state, push handlers and battle intents.
#include "data/GameFightManager.h"

#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"
#include "engine/Log.h"

#include "msg_fight.pb.h"
#include "msg_presentgame.pb.h"

#include <cmath>

namespace {

// Turns an index outside the list, negative ones included, into null. The size is cast to int so
// that the comparison stays signed.
template <class Record> Record* recordAt(const std::vector<std::unique_ptr<Record>>& list, int index)
{
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)].get() : nullptr;
}

// May be null, so callers check it before reading the nickname or other fields.
const QuorGameObjUser* ownProfile()
{
    return GameManager::getInstance()->getGameUser()->getGameUserdata();
}

}  // namespace

GameFightManager::GameFightManager()
{
    // Each handler's parameter type decides which message it is registered for. The base class
    // keeps the list and removes the registrations on destruction, so a new push needs only a line
    // here and its handler.
    registerHandler(MakeDelegate(this, &GameFightManager::onRspNotifyMove));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspNotifySkill));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspNotifyMoveSkill));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspFightScene));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspReviseTime));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspNotifyTriggerEffect));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspFightResult));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspFightRank));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspReConnect));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspChangeSkillDirection));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspStopMoveSkill));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspFightTip));
    registerHandler(MakeDelegate(this, &GameFightManager::onRspChangeFlog));
}

GameFightManager::~GameFightManager()
{
    clearData();
}

// Records are owned by these lists, so pointers from the getters die here. teamId is not reset:
// initData and makeGuideFightData each fill it after the call.
void GameFightManager::clearData()
{
    modelId = 0;
    roomId = 0;
    endTime = 0;
    battleTime = 0;
    rank = 0;
    perstar = 0;
    curstar = 0;
    pergrading = 0;
    curgrading = 0;
    firstGold = 0;
    overTip.clear();
    // These are the values a battle keeps when its start message carries no flog or mapid: fog on
    // and map -1.
    fog = true;
    mapId = -1;
    tutorialBattle = false;
    m_members.clear();
    m_ranks.clear();
    m_awards.clear();
    m_resultRanks.clear();
}

void GameFightManager::initData(const qv::rsp_goto_battle& msg)
{
    clearData();
    // Must follow clearData(), which would otherwise wipe the ids just unpacked. fightInfo() packs
    // the same three values again for outgoing messages.
    GameComm::parseFightInfo(msg.info(), modelId, roomId, teamId);
    endTime = msg.endtime();
    for (const qv::obj_fightuser& entry : msg.members()) {
        // Entries marked as leaving (opt 2) and those without a positive user id never become
        // members.
        if (entry.opt() == 2 || entry.userid() <= 0) continue;
        // Looked up first so that a user listed twice ends up as one member holding the data of
        // the later entry.
        QuorGameObjFightUser* member = getMemberByUserId(entry.userid());
        if (!member) {
            m_members.push_back(std::make_unique<QuorGameObjFightUser>());
            member = m_members.back().get();
        }
        member->setStartData(entry);
    }
    battleTime = msg.synchtime();
    if (msg.has_flog()) fog = msg.flog() != 0;
    if (msg.has_mapid()) mapId = msg.mapid();
}

// Builds a battle with the player as the only member from local tables, where initData takes it
// from the server's message.
void GameFightManager::makeGuideFightData()
{
    clearData();
    modelId = 11;
    mapId = 100;
    roomId = 0;
    teamId = 0;
    endTime = 0;
    battleTime = 0;
    lastDirection = 0;

    m_members.push_back(std::make_unique<QuorGameObjFightUser>());
    QuorGameObjFightUser* member = m_members.back().get();
    member->userid = userId();
    member->opt = 0;
    member->teammate = 1;
    // Without a profile the battle is still built; only the nickname and sexy fields are left at
    // their defaults.
    if (const QuorGameObjUser* profile = ownProfile()) {
        member->nickname = profile->nickname;
        member->sexy = profile->sexy;
    } else {
        engine::log("makeGuideFightData: no own profile, empty nickname");
    }

    constexpr int kGuideSprite = 1001;
    member->sprite = std::make_unique<QuorGameObjFightSprite>();
    QuorGameObjFightSprite* sprite = member->sprite.get();
    // Id and position are set before the table lookup, so when the row is missing the early return
    // still leaves a member with a sprite at 300, 950, only without the table's stats and skills.
    sprite->spiriteid = kGuideSprite;
    sprite->ptx = 300;
    sprite->pty = 950;
    const QuorGameObjSprite* row = GameRoleManager::getInstance()->getSpriteById(kGuideSprite);
    if (!row) {
        engine::log("makeGuideFightData: sprite %d is not in the sprite table", kGuideSprite);
        return;
    }
    sprite->spiriteid = row->id;
    sprite->blood = row->initblood;
    sprite->attact = row->initattack;
    sprite->defense = row->initdefense;
    sprite->speed = row->speed;
    sprite->view = row->view;
    sprite->bullet = row->initbulletcnt;
    sprite->maxblood = row->initmaxblood;
    for (int skillId : {row->activeskill1, row->activeskill2}) {
        const QuorGameObjActiveSkill* skill = GameSkillManager::getInstance()->getActiveSkillById(skillId);
        if (!skill) {
            engine::log("makeGuideFightData: active skill %d is not in the skill table", skillId);
            // One missing skill must not cost the sprite the other one, so the loop goes on.
            continue;
        }
        QuorGameObjSkillCD* cd = sprite->addSkillCD(skill->skillid);
        cd->cdstate = skill->cdtype;
        cd->cd = skill->cd;
    }
}

void GameFightManager::update(float dt)
{
    // battleTime counts whole milliseconds and dt is in seconds. The sum is cut to an integer:
    // from 1000, a dt of 0.0166 gives 1016. onRspFightScene replaces the value whenever the server
    // sends its own time.
    battleTime = static_cast<int>(static_cast<float>(battleTime) + dt * 1000);
}

int GameFightManager::fightInfo() const
{
    return GameComm::makeFightInfo(modelId, roomId, teamId);
}

// Sends a move only when the direction really changes, and returns 0 both when it is suppressed
// and when nothing could be sent. A direction is 0 to 359 degrees, or -1 for standing still.
int GameFightManager::onReqMove(float dx, float dy, bool stop)
{
    if (tutorialBattle) return 0;
    int direction;
    if (stop) {
        // A stop already sent is not repeated.
        if (lastDirection == -1) return 0;
        direction = -1;
    } else {
        // Radians to degrees, with the lower half turn moved up: dx 0 and dy -1 give -90, which
        // becomes 270.
        float deg = std::atan2(dy, dx) * 57.29578f;
        if (deg < 0) deg += 360;
        // Changes of less than one degree are dropped: after 90, an angle of 90.6 sends nothing
        // while 91.2 goes out as 91. After a stop lastDirection is -1, at least one degree from
        // any angle here, so the first move always passes, even at 0.
        if (std::fabs(static_cast<float>(lastDirection) - deg) < 1.0f) return 0;
        direction = static_cast<int>(deg);
        // A tiny negative angle rounds up to 360 in float: that is 0.
        if (direction >= 360) direction = 0;
    }
    qv::req_move msg;
    msg.set_info(fightInfo());
    msg.set_direction(direction);
    const int sent = send(msg);
    // A move that did not go out (no connection during a reconnect) must not suppress the same move
    // once it can go out again.
    if (sent) lastDirection = direction;
    return sent;
}

int GameFightManager::onReqSkill(int skillId, int direction, int action, int touchTime)
{
    if (tutorialBattle) return 0;
    qv::req_skill msg;
    msg.set_info(fightInfo());
    msg.set_skillid(skillId);
    msg.set_action(action);
    msg.set_touchtime(touchTime);
    // A negative angle is raised by one turn, so -90 goes out as 270; one turn is enough for input
    // down to -360.
    msg.set_direction(direction < 0 ? direction + 360 : direction);
    return send(msg);
}

int GameFightManager::onReqChangeSkillDirection(int skillId, int effectId, int index, int direction)
{
    engine::log("onReqChangeSkillDirection");
    qv::req_change_skill_direction msg;
    msg.set_info(fightInfo());
    msg.set_userid(userId());
    msg.set_skillid(skillId);
    msg.set_effectid(effectId);
    msg.set_index(index);
    msg.set_direction(direction);
    return send(msg);
}

int GameFightManager::onReqReConnnect()
{
    if (tutorialBattle) return 0;
    // The battle to rejoin is named by the hall's game info, not by this manager's own ids, so the
    // request does not depend on battle state being filled here.
    const QuorGameObjGameInfo* game = GameHallManager::getInstance()->getGameInfo();
    if (!game) {
        // A null message tells the listener that there is no battle to rejoin. It is called before
        // this method returns, whereas a real answer arrives later through onRspReConnect with a
        // non-null pointer.
        m_reconnect.invoke(nullptr);
        return 0;
    }
    qv::req_re_connect msg;
    msg.set_userid(userId());
    msg.set_modelid(game->modelid);
    msg.set_roomid(game->roomid);
    msg.set_teamid(game->teamid);
    return send(msg);
}

QuorGameObjFightUser* GameFightManager::getMemberByIndex(int index) const
{
    return recordAt(m_members, index);
}

QuorGameObjFightUser* GameFightManager::getMemberByUserId(int userId) const
{
    // A linear search; user ids are unique in the list because records are added only after this
    // lookup fails.
    for (const auto& member : m_members)
        if (member->userid == userId) return member.get();
    return nullptr;
}

QuorGameObjFightUser* GameFightManager::getMySelf() const
{
    return getMemberByUserId(userId());
}

QuorGameObjFightRank* GameFightManager::getRankByIndex(int index) const
{
    return recordAt(m_ranks, index);
}

QuorGameObjFightRank* GameFightManager::getRankByRankIndex(int rankIndex, int type) const
{
    // A rank place is identified by index and type together, since lists of different types each
    // have their own first place.
    for (const auto& entry : m_ranks)
        if (entry->rankindex == rankIndex && entry->type == type) return entry.get();
    return nullptr;
}

QuorGameObjFightRank* GameFightManager::getRankByUserId(int userId) const
{
    for (const auto& entry : m_ranks)
        if (entry->userid == userId) return entry.get();
    return nullptr;
}

QuorGameObjFightResultRankInfo* GameFightManager::getResultRankByIndex(int index) const
{
    return recordAt(m_resultRanks, index);
}

QuorGameObjFightResultRankInfo* GameFightManager::getResultRankByRankIndex(int rankIndex) const
{
    for (const auto& entry : m_resultRanks)
        if (entry->rankindex == rankIndex) return entry.get();
    return nullptr;
}

QuorGameObjFightResultRankInfo* GameFightManager::getResultRankByMySelf() const
{
    const int own = userId();
    for (const auto& entry : m_resultRanks)
        if (entry->userid == own) return entry.get();
    return nullptr;
}

QuorGameObjFightAward* GameFightManager::getAwardByIndex(int index) const
{
    return recordAt(m_awards, index);
}

bool GameFightManager::isTeamGame() const
{
    return GamePresenceManager::isTeamModeId(modelId);
}

bool GameFightManager::isNoGradeMode() const
{
    // The ids are matched one by one, not by a pattern: 11, the guide battle's id, is not among
    // them, so its result does reach the profile.
    switch (modelId) {
    case 71:
    case 81:
    case 91:
    case 101:
    case 111:
    case 121:
        return true;
    default:
        return false;
    }
}

// Makes a first-place result locally and passes it through onRspFightResult, so the stored state
// and the listener behave as for a server message. In a graded mode this also writes grading 1 and
// star 0 to the player's profile.
void GameFightManager::makeFightResult()
{
    const QuorGameObjUser* profile = ownProfile();
    qv::rsp_fight_result msg;
    msg.set_userid(userId());
    msg.set_rank(1);
    msg.set_perstar(0);
    msg.set_curstar(0);
    msg.set_pergrading(1);
    msg.set_curgrading(1);
    qv::obj_fight_rlt_rankinfo* info = msg.add_rankinfos();
    info->set_rankindex(1);
    // The name falls back to an empty string when there is no profile.
    info->set_name(profile ? profile->nickname : std::string());
    info->set_score(3);
    info->set_userid(userId());
    info->set_iconid(0);
    info->set_killcount(0);
    info->set_deathcount(0);
    info->set_grading(1);
    onRspFightResult(msg);
}

// Feeds a local effect through the same handler as a server push. The message lives only during
// this call, so a listener that needs the effect later must copy it.
void GameFightManager::makeNotifyTriggerEffect(int fromUserId, int skillId, int effectId, int action, int direction,
                                               engine::Vec2 point)
{
    qv::rsp_notify_trigger_effect msg;
    qv::obj_trigger_effect* effect = msg.add_effects();
    effect->set_fromeuserid(fromUserId);
    effect->set_skillid(skillId);
    effect->set_effectid(effectId);
    effect->set_action(action);
    effect->set_direction(direction);
    // Coordinates lose their fraction before packing: 300.7 and 950.2 are packed as 300 and 950.
    effect->set_pt(GameComm::makeFightPt(static_cast<int>(point.x), static_cast<int>(point.y)));
    onRspNotifyTriggerEffect(msg);
}

bool GameFightManager::onRspNotifyMove(const qv::rsp_notify_move& message)
{
    // This push changes no state kept here, so it is only handed on.
    m_notifyMove.invoke(message);
    return true;
}

bool GameFightManager::onRspNotifySkill(const qv::rsp_notify_skill& message)
{
    m_notifySkill.invoke(message);
    return true;
}

bool GameFightManager::onRspNotifyMoveSkill(const qv::rsp_norify_moveskill& message)
{
    m_notifyMoveSkill.invoke(message);
    return true;
}

bool GameFightManager::onRspFightScene(const qv::rsp_fight_scene& msg)
{
    // Both times are optional in this message; when absent, the running values stay.
    if (msg.has_endtime()) endTime = msg.endtime();
    if (msg.has_synchtime()) battleTime = msg.synchtime();
    for (const qv::obj_fightuser& entry : msg.members()) {
        // Leaving members are handled after the listener. Skipping them here also avoids creating
        // a record for a leaver who was never listed.
        if (entry.opt() == 2) continue;
        QuorGameObjFightUser* member = getMemberByUserId(entry.userid());
        if (!member) {
            m_members.push_back(std::make_unique<QuorGameObjFightUser>());
            member = m_members.back().get();
        }
        member->setSceneData(entry);
    }
    // Taken before the call because the listener may destroy this manager; after that, touching
    // m_members would use freed memory.
    const AliveToken alive = aliveToken();
    m_fightScene.invoke(msg);
    // The screens saw the leaving members once; now they go.
    if (!alive) return true;
    // With members 5 and 7 and a message that adds 9 and marks 7 as leaving, the listener sees 5,
    // 7 and 9, and afterwards 5 and 9 remain. Pointers to an erased member are dead from here on.
    for (const qv::obj_fightuser& entry : msg.members()) {
        if (entry.opt() != 2) continue;
        for (auto it = m_members.begin(); it != m_members.end(); ++it) {
            if ((*it)->userid == entry.userid()) {
                m_members.erase(it);
                // The erase invalidates the iterator, so the loop has to end here; each user has
                // one record at most.
                break;
            }
        }
    }
    return true;
}

bool GameFightManager::onRspReviseTime(const qv::rsp_revise_time& message)
{
    m_reviseTime.invoke(message);
    return true;
}

bool GameFightManager::onRspNotifyTriggerEffect(const qv::rsp_notify_trigger_effect& message)
{
    m_triggerEffect.invoke(message);
    return true;
}

bool GameFightManager::onRspFightResult(const qv::rsp_fight_result& msg)
{
    rank = msg.rank();
    perstar = msg.perstar();
    curstar = msg.curstar();
    pergrading = msg.pergrading();
    curgrading = msg.curgrading();
    // An absent value is stored as 0, so nothing from an earlier result remains.
    firstGold = msg.has_firstgold() ? msg.firstgold() : 0;
    overTip = msg.has_overtip() ? msg.overtip() : std::string();
    // modelId must still be that of the finished battle here, since it decides whether grade and
    // stars are copied to the player's profile.
    if (!isNoGradeMode()) {
        if (QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata()) {
            profile->grading = curgrading;
            profile->star = curstar;
        } else {
            engine::log("onRspFightResult: no own profile to take grading %d", curgrading);
        }
    }
    // Awards and result ranks are replaced as a whole, unlike the live ranks in onRspFightRank,
    // which are merged.
    m_awards.clear();
    for (const qv::obj_fight_award& entry : msg.awards()) {
        m_awards.push_back(std::make_unique<QuorGameObjFightAward>());
        m_awards.back()->articlesid = entry.articlesid();
        m_awards.back()->count = entry.count();
    }
    m_resultRanks.clear();
    for (const qv::obj_fight_rlt_rankinfo& entry : msg.rankinfos()) {
        auto info = std::make_unique<QuorGameObjFightResultRankInfo>();
        info->rankindex = entry.rankindex();
        info->name = entry.name();
        info->score = entry.score();
        info->userid = entry.userid();
        info->iconid = entry.iconid();
        info->killcount = entry.killcount();
        info->deathcount = entry.deathcount();
        info->grading = entry.grading();
        info->spiriteid = entry.spiriteid();
        info->star = entry.star();
        m_resultRanks.push_back(std::move(info));
    }
    // Called last, so the listener finds the profile, awards and ranks already updated, and no
    // member is used after it in case it ends this manager.
    m_fightResult.invoke(msg);
    return true;
}

bool GameFightManager::onRspFightRank(const qv::rsp_fight_rank& msg)
{
    for (const qv::obj_fight_rank& entry : msg.ranks()) {
        // An absent type is 0, which is also the key of a rank made without one.
        QuorGameObjFightRank* line = getRankByRankIndex(entry.rankindex(), entry.type());
        if (!line) {
            m_ranks.push_back(std::make_unique<QuorGameObjFightRank>());
            line = m_ranks.back().get();
        }
        line->rankindex = entry.rankindex();
        line->name = entry.name();
        line->score = entry.score();
        // Name and score are always overwritten, but the user id and type change only when the
        // message carries them.
        copyIf(entry.has_userid(), line->userid, entry.userid());
        copyIf(entry.has_type(), line->type, entry.type());
    }
    m_fightRank.invoke(msg);
    return true;
}

bool GameFightManager::onRspReConnect(const qv::rsp_re_connect& message)
{
    // Passed as a pointer because the same listener also gets null from onReqReConnnect.
    m_reconnect.invoke(&message);
    return true;
}

bool GameFightManager::onRspChangeSkillDirection(const qv::rsp_change_skill_direction& message)
{
    m_skillDirection.invoke(message);
    return true;
}

bool GameFightManager::onRspStopMoveSkill(const qv::rsp_stop_moveskill& message)
{
    m_stopMoveSkill.invoke(message);
    return true;
}

bool GameFightManager::onRspFightTip(const qv::rsp_fight_tip& message)
{
    m_fightTip.invoke(message);
    return true;
}

bool GameFightManager::onRspChangeFlog(const qv::rsp_change_flog& msg)
{
    // Any non-zero value means fog. It is stored before the call because the listener receives the
    // manager instead of the message and reads the state from it.
    fog = msg.flog() != 0;
    m_changeFlog.invoke(*this);
    return true;
}
