// The hall session and the pushed profiles.
#include "data/GameHallManager.h"

#include "core/GameDelegate.h"
#include "core/GameDelegateBase.h"
#include "core/GameManager.h"
#include "data/GameUser.h"

#include "obj_user.pb.h"

GameHallManager::GameHallManager()
{
    registerHandler("qv.rsp_presence_hall", MakeDelegate(this, &GameHallManager::onRspPresenceHall));
    registerHandler("qv.rsp_hall", MakeDelegate(this, &GameHallManager::onRspHall));
    registerHandler("qv.rsp_account_relogin", MakeDelegate(this, &GameHallManager::onRspAccountRelogin));
    registerHandler("qv.rsp_appserverdown", MakeDelegate(this, &GameHallManager::onRspAppServerDown));
    registerHandler("qv.rsp_gameserver", MakeDelegate(this, &GameHallManager::onRspGameServer));
    registerHandler("qv.obj_user", MakeDelegate(this, &GameHallManager::onRspObjUser));
}

int GameHallManager::onReqPresenceHall(qv::req_presence_hall::ACTION action, GameDelegateBase* callback)
{
    m_presenceHallCallback.set(callback);
    qv::req_presence_hall request;
    request.set_userid(userId());
    request.set_action(action);
    request.set_languageid(GameManager::getInstance()->languageId);
    request.set_platid(1);
    request.set_loginsdk(1);
    return send(request);
}

int GameHallManager::onReqHall(GameDelegateBase* callback)
{
    m_hallCallback.set(callback);
    qv::req_hall request;
    request.set_userid(userId());
    return send(request);
}

int GameHallManager::onReqGameServer(GameDelegateBase* callback)
{
    m_gameServerCallback.set(callback);
    qv::req_gameserver request;
    request.set_userid(userId());
    return send(request);
}

int GameHallManager::onReqOffline()
{
    qv::req_offline request;
    request.set_userid(userId());
    return send(request);
}

void GameHallManager::dropCallbacksOf(const void* receiver)
{
    for (GameDelegateSlot* slot : {&m_presenceHallCallback, &m_hallCallback, &m_gameServerCallback}) {
        if (slot->get() && slot->get()->GetObject() == receiver) slot->set(nullptr);
    }
}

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

bool GameHallManager::onRspPresenceHall(void* message)
{
    auto* reply = static_cast<qv::rsp_presence_hall*>(message);
    if (reply->result()) {
        if (reply->has_user()) GameManager::getInstance()->getGameUser()->setGameUserdata(reply->user());
        gameInfo.reset();
        m_announcement.clear();
        m_confs.clear();
        if (reply->has_game()) {
            const qv::obj_game_info& game = reply->game();
            gameInfo = std::make_unique<QuorGameObjGameInfo>();
            gameInfo->appid = game.appid();
            gameInfo->modelid = game.modelid();
            gameInfo->roomid = game.roomid();
            gameInfo->teamid = game.teamid();
        }
        for (const qv::obj_conf& conf : reply->conf()) m_confs.push_back({conf.name(), conf.value()});
        if (reply->has_announcement()) m_announcement = reply->announcement();
    }
    if (reply->has_tip()) showTip(reply->tip());
    m_presenceHallCallback.invoke(reply);
    return true;
}

bool GameHallManager::onRspHall(void* message)
{
    auto* reply = static_cast<qv::rsp_hall*>(message);
    modelInfos.clear();
    for (const qv::obj_modelinfo& group : reply->model()) modelInfos.emplace(group);
    m_hallCallback.invoke(reply);
    return true;
}

bool GameHallManager::onRspGameServer(void* message)
{
    auto* reply = static_cast<qv::rsp_gameserver*>(message);
    if (reply->has_user()) GameManager::getInstance()->getGameUser()->setGameUserdata(reply->user());
    m_gameServerCallback.invoke(reply);
    return true;
}

bool GameHallManager::onRspObjUser(void* message)
{
    auto* user = static_cast<qv::obj_user*>(message);
    GameManager::getInstance()->getGameUser()->setGameUserdata(*user);
    m_objUserListeners.invokeAll(user);
    return true;
}

bool GameHallManager::onRspAccountRelogin(void*)
{
    return true;
}

bool GameHallManager::onRspAppServerDown(void*)
{
    return true;
}
