// Matching, the game room and the battle start.
#include "data/GamePresenceManager.h"

#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/GameRoleManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"
#include "engine/Log.h"

// Follows one match from the request to the start of the battle. The requests send the ids held
// here (mode, room, team), and the replies fill them in: the match notice sets all three, the room
// notice rebuilds the seats, and sprite replies then update those seats. A handler stores what it
// keeps before it calls the screen's callback, except for a confirmed cancel, which clears the ids
// afterwards. The battle notice goes to GameFightManager first and then to a list of listeners,
// and a single-player start takes that same path with a message built locally.
GamePresenceManager::GamePresenceManager()
{
    registerHandler(MakeDelegate(this, &GamePresenceManager::onRspMatchGame));
    registerHandler(MakeDelegate(this, &GamePresenceManager::onRsqCancelMatch));
    registerHandler(MakeDelegate(this, &GamePresenceManager::onRspNotiryMatchSucc));
    registerHandler(MakeDelegate(this, &GamePresenceManager::onRspChoseRoom));
    registerHandler(MakeDelegate(this, &GamePresenceManager::onRspPresenceOutGame));
    registerHandler(MakeDelegate(this, &GamePresenceManager::onRspChoseSprite));
    registerHandler(MakeDelegate(this, &GamePresenceManager::onRspGotoBattle));
    registerHandler(MakeDelegate(this, &GamePresenceManager::onRspChoseInfo));
}

bool GamePresenceManager::isTeamModeId(int modeId)
{
    const QuorGameObjModel* mode = GameHallManager::getInstance()->getModelById(modeId);
    return mode && mode->teammember > 1;
}

// The range test is done on the signed index, before the cast, because a negative value would
// become a huge size_t. The seat still belongs to the list, so the pointer is good only until the
// next onRspChoseRoom, which deletes the seats.
QuorGameObjTeamChoseInfo* GamePresenceManager::getTeamChoseInfoByIndex(int index) const
{
    return index >= 0 && index < getTeamChoseInfoCount() ? m_seats[static_cast<size_t>(index)].get() : nullptr;
}

QuorGameObjTeamChoseInfo* GamePresenceManager::getTeamChoseInfoByUserId(int userId) const
{
    for (const auto& seat : m_seats)
        if (seat->userid == userId) return seat.get();
    return nullptr;
}

// The mode is stored before the send and stays stored whatever send returns, since a later cancel
// reads it. With team 7 stored, a call with -1 sends 7, while a call with 0 stores and sends 0.
int GamePresenceManager::onReqMatchGame(int modeId, int newTeamId)
{
    modelId = modeId;
    if (newTeamId != -1) teamId = newTeamId;
    qv::req_match_game msg;
    msg.set_userid(userId());
    msg.set_modelid(modeId);
    msg.set_teamid(teamId);
    return send(msg);
}

// The ids are left alone here. They are cleared in onRsqCancelMatch once the server confirms, so a
// refused cancel leaves the match as it was.
int GamePresenceManager::onReqCancelMatch()
{
    qv::req_cancel_match msg;
    msg.set_userid(userId());
    msg.set_modelid(modelId);
    if (teamId > 0) msg.set_teamid(teamId);
    return send(msg);
}

int GamePresenceManager::onReqPresenceGame(qv::req_presence_game_ACTION action)
{
    GameManager* hub = GameManager::getInstance();
    GameUser* user = hub->getGameUser();
    const QuorGameObjUser* profile = user->getGameUserdata();
    if (!profile) engine::log("onReqPresenceGame: no own profile, serverid from the player record");
    qv::req_presence_game msg;
    msg.set_userid(userId());
    msg.set_action(action);
    msg.set_modelid(modelId);
    msg.set_roomid(roomId);
    msg.set_languageid(hub->languageId);
    // The same choice of profile or player record is made in onRspNotiryMatchSucc when it stores
    // the server. Both must change together, or this request would name an older server.
    msg.set_serverid(profile ? profile->gameserverid : user->gameServerId);
    msg.set_teamid(teamId);
    return send(msg);
}

// The pick is not written to the seat here. The seat changes when onRspChoseSprite or
// onRspChoseInfo brings it back.
int GamePresenceManager::onReqChoseSprite(int spriteId, bool sure)
{
    qv::req_chose_spirite msg;
    msg.set_userid(userId());
    msg.set_spiriteid(spriteId);
    msg.set_sure(sure);
    msg.set_modelid(modelId);
    msg.set_roomid(roomId);
    msg.set_teamid(teamId);
    return send(msg);
}

void GamePresenceManager::makeGotoBattle(int spriteId)
{
    GameManager* hub = GameManager::getInstance();
    const QuorGameObjUser* profile = hub->getGameUser()->getGameUserdata();
    qv::rsp_goto_battle msg;
    msg.set_info(0);
    // The end lies 30 past the hub's server time, so a time of 1000 gives 1030.
    msg.set_endtime(hub->getPreciseServerTime() + 30);
    msg.set_synchtime(0);
    qv::obj_fightuser* member = msg.add_members();
    member->set_userid(userId());
    member->set_opt(0);
    member->set_teammate(0);
    if (profile)
        member->set_nickname(profile->nickname);
    else
        engine::log("makeGotoBattle: no own profile, empty nickname");
    qv::obj_fight_spirite* sprite = member->mutable_objspirite();
    sprite->set_spiriteid(spriteId);
    sprite->set_blood(200);
    sprite->set_attact(200);
    sprite->set_defense(200);
    sprite->set_speed(200);
    sprite->set_view(200);
    sprite->set_maxblood(200);
    sprite->set_bullet(5);
    sprite->set_status(0);
    sprite->set_ptx(640);
    sprite->set_pty(360);
    // The skills come from the in-memory sprite table, two entries per sprite and both with no
    // cooldown running. A sprite that is not there still enters the battle with the fixed values
    // above.
    const QuorGameObjSprite* row = GameRoleManager::getInstance()->getSpriteById(spriteId);
    if (row) {
        for (int skillId : {row->activeskill1, row->activeskill2}) {
            qv::obj_skill_cd* cd = sprite->add_objskill();
            cd->set_skillid(skillId);
            cd->set_cdstate(0);
            cd->set_cd(0);
        }
    } else {
        engine::log("makeGotoBattle: sprite %d is not in the sprite table, no skills", spriteId);
    }
    // The handler is called directly, so the battle has been set up and the listeners have run
    // when this returns. The message is a local, so a listener must not keep a reference to it.
    onRspGotoBattle(msg);
}

bool GamePresenceManager::onRspMatchGame(const qv::rsp_match_game& message)
{
    m_matchGame.invoke(message);
    return true;
}

// Result 0 means the cancel went through; with any other value the ids stay. They are cleared
// after the callback, so it can still read which match was cancelled, but an id it sets itself is
// reset to 0 right after. The token guards the member writes in case the manager is gone once the
// callback returns.
bool GamePresenceManager::onRsqCancelMatch(const qv::rsp_cancel_match& msg)
{
    const bool cancelled = msg.result() == 0;
    const AliveToken alive = aliveToken();
    m_cancelMatch.invoke(msg);
    if (cancelled && alive) {
        modelId = 0;
        roomId = 0;
        teamId = 0;
    }
    return true;
}

bool GamePresenceManager::onRspNotiryMatchSucc(const qv::rsp_notiry_match_success& msg)
{
    modelId = msg.modelid();
    roomId = msg.roomid();
    teamId = msg.teamid();
    GameUser* user = GameManager::getInstance()->getGameUser();
    if (QuorGameObjUser* profile = user->getGameUserdata()) {
        profile->setGameServerId(msg.serverid());
    } else {
        engine::log("onRspNotiryMatchSucc: no own profile, only the player record takes server %d", msg.serverid());
        user->gameServerId = msg.serverid();
    }
    // Every later request goes to the battle's server.
    user->targetServerId = msg.serverid();
    m_matchSucc.invoke(msg);
    return true;
}

bool GamePresenceManager::onRspChoseRoom(const qv::rsp_chose_room& msg)
{
    modelId = msg.modelid();
    roomId = msg.roomid();
    remainTime = msg.remaintime();
    // The room is rebuilt from nothing on each notice, which invalidates seat pointers handed out
    // earlier.
    m_seats.clear();
    for (const qv::obj_teamchose_info& entry : msg.info()) {
        QuorGameObjTeamChoseInfo* seat = nullptr;
        // A seat id that comes twice updates the seat already built. Entries for seats 1, 2, 1
        // give two seats, the first with the last entry's user, and with the earlier name and
        // sprite where the last entry has none.
        for (const auto& built : m_seats)
            if (built->seatid == entry.seatid()) seat = built.get();
        if (!seat) {
            m_seats.push_back(std::make_unique<QuorGameObjTeamChoseInfo>());
            seat = m_seats.back().get();
        }
        seat->seatid = entry.seatid();
        seat->userid = entry.userid();
        copyIf(entry.has_name(), seat->name, entry.name());
        copyIf(entry.has_spiriteid(), seat->spriteid, entry.spiriteid());
    }
    m_choseRoom.invoke(msg);
    return true;
}

bool GamePresenceManager::onRspPresenceOutGame(const qv::rsp_presenceout_game& message)
{
    m_presenceOut.invoke(message);
    return true;
}

bool GamePresenceManager::onRspChoseSprite(const qv::rsp_chose_spirite& msg)
{
    // A player without a seat changes nothing here, yet the callback still runs.
    if (QuorGameObjTeamChoseInfo* seat = getTeamChoseInfoByUserId(msg.choseuserid())) seat->spriteid = msg.spiriteid();
    m_choseSprite.invoke(msg);
    return true;
}

bool GamePresenceManager::onRspChoseInfo(const qv::rsp_chose_info& msg)
{
    for (const qv::obj_chose_info& entry : msg.info())
        if (QuorGameObjTeamChoseInfo* seat = getTeamChoseInfoByUserId(entry.choseuserid()))
            seat->spriteid = entry.spiriteid();
    m_choseInfo.invoke(msg);
    return true;
}

// Both the server's notice and makeGotoBattle end here, so a change to these steps affects
// single-player battles too.
bool GamePresenceManager::onRspGotoBattle(const qv::rsp_goto_battle& msg)
{
    GameComm::parseFightInfo(msg.info(), modelId, roomId, teamId);
    GameFightManager::getInstance()->initData(msg);
    m_gotoBattle.invokeAll(msg);
    return true;
}
