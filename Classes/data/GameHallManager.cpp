// The hall session and the pushed profiles.
#include "data/GameHallManager.h"

#include "core/GameDelegate.h"
#include "core/GameDelegateBase.h"
#include "core/GameManager.h"
#include "data/GameUser.h"

#include "obj_user.pb.h"

// Keeps the hall's state from server messages and passes each one on. A request puts its callback
// in a slot of its own and sends; the reply handler first stores what the message carries, then
// calls that slot. Profiles are applied to the one GameUser from three places: the presence reply,
// the game server reply and the pushed obj_user. The handlers are registered here once and not per
// request, so a message is stored even when no callback waits for it.
GameHallManager::GameHallManager()
{
    registerHandler(MakeDelegate(this, &GameHallManager::onRspPresenceHall));
    registerHandler(MakeDelegate(this, &GameHallManager::onRspHall));
    registerHandler(MakeDelegate(this, &GameHallManager::onRspAccountRelogin));
    registerHandler(MakeDelegate(this, &GameHallManager::onRspAppServerDown));
    registerHandler(MakeDelegate(this, &GameHallManager::onRspGameServer));
    registerHandler(MakeDelegate(this, &GameHallManager::onRspObjUser));
}

int GameHallManager::onReqPresenceHall(qv::req_presence_hall::ACTION action,
                                       GameDelegateFor<const qv::rsp_presence_hall&>* callback)
{
    // Set before the send, so that the reply meets the new callback and not the one of an earlier
    // request.
    m_presenceHallCallback.set(callback);
    qv::req_presence_hall request;
    request.set_userid(userId());
    request.set_action(action);
    request.set_languageid(GameManager::getInstance()->languageId);
    request.set_platid(1);
    request.set_loginsdk(1);
    return send(request);
}

int GameHallManager::onReqHall(GameDelegateFor<const qv::rsp_hall&>* callback)
{
    m_hallCallback.set(callback);
    qv::req_hall request;
    request.set_userid(userId());
    return send(request);
}

int GameHallManager::onReqGameServer(GameDelegateFor<const qv::rsp_gameserver&>* callback)
{
    m_gameServerCallback.set(callback);
    qv::req_gameserver request;
    request.set_userid(userId());
    return send(request);
}

// No callback goes with this request; the send result is all the caller gets.
int GameHallManager::onReqOffline()
{
    qv::req_offline request;
    request.set_userid(userId());
    return send(request);
}

// Covers the three request slots only. A screen that also listens for obj_user takes that listener
// out with removeObjUserDelegate.
void GameHallManager::dropCallbacksOf(const void* receiver)
{
    m_presenceHallCallback.clearIfReceiver(receiver);
    m_hallCallback.clearIfReceiver(receiver);
    m_gameServerCallback.clearIfReceiver(receiver);
}

// Also null before the first rsp_hall, when there are no groups. The next rsp_hall empties
// modelInfos, so look the mode up again instead of keeping the pointer.
QuorGameObjModel* GameHallManager::getModelById(int modelId) const
{
    for (const auto& group : modelInfos) {
        if (QuorGameObjModel* model =
                group->models.find([modelId](const QuorGameObjModel& m) { return m.modelid == modelId; })) {
            return model;
        }
    }
    return nullptr;
}

bool GameHallManager::onRspPresenceHall(const qv::rsp_presence_hall& reply)
{
    // A refused request leaves the battle, announcement and pairs as they were. The tip and the
    // callback below run in both cases, so the callback has to check result() itself.
    if (reply.result()) {
        if (reply.has_user()) GameManager::getInstance()->getGameUser()->setGameUserdata(reply.user());
        // Cleared first because an absent field means there is none now: a success without game
        // makes getGameInfo null.
        gameInfo.reset();
        m_announcement.clear();
        m_confs.clear();
        if (reply.has_game()) {
            const qv::obj_game_info& game = reply.game();
            gameInfo = std::make_unique<QuorGameObjGameInfo>();
            gameInfo->appid = game.appid();
            gameInfo->modelid = game.modelid();
            gameInfo->roomid = game.roomid();
            gameInfo->teamid = game.teamid();
        }
        for (const qv::obj_conf& conf : reply.conf()) m_confs.push_back({conf.name(), conf.value()});
        if (reply.has_announcement()) m_announcement = reply.announcement();
    }
    if (reply.has_tip()) showTip(reply.tip());
    m_presenceHallCallback.invoke(reply);
    return true;
}

bool GameHallManager::onRspHall(const qv::rsp_hall& reply)
{
    modelInfos.clear();
    for (const qv::obj_modelinfo& group : reply.model()) modelInfos.emplace(group);
    m_hallCallback.invoke(reply);
    return true;
}

bool GameHallManager::onRspGameServer(const qv::rsp_gameserver& reply)
{
    if (reply.has_user()) GameManager::getInstance()->getGameUser()->setGameUserdata(reply.user());
    m_gameServerCallback.invoke(reply);
    return true;
}

bool GameHallManager::onRspObjUser(const qv::obj_user& user)
{
    GameManager::getInstance()->getGameUser()->setGameUserdata(user);
    m_objUserListeners.invokeAll(user);
    return true;
}

bool GameHallManager::onRspAccountRelogin(const qv::rsp_account_relogin&)
{
    return true;
}

bool GameHallManager::onRspAppServerDown(const qv::rsp_appserverdown&)
{
    return true;
}
