// Server notices, the level award and the connection-closed relay.
#include "data/PlayerCommManager.h"

#include "core/GameDelegate.h"

#include "msg_leveltask.pb.h"
#include "msg_share.pb.h"

namespace {
constexpr const char* kRspShareFinish = "qv.rsp_share_finish";
constexpr const char* kRspServerRestart = "qv.rsp_server_restart";
constexpr const char* kRspGainItem = "qv.rsp_gain_item";
constexpr const char* kRspLevelAward = "qv.rsp_level_award";
constexpr const char* kRspTakeLevelAward = "qv.rsp_take_level_award";
}  // namespace

PlayerCommManager::PlayerCommManager()
{
    registerHandler(kRspShareFinish, MakeDelegate(this, &PlayerCommManager::onRspShareFinish));
    registerHandler(kRspServerRestart, MakeDelegate(this, &PlayerCommManager::onRspServerRestart));
    registerHandler(kRspGainItem, MakeDelegate(this, &PlayerCommManager::onRspGainItem));
    registerHandler(kRspLevelAward, MakeDelegate(this, &PlayerCommManager::onRspLevelAward));
    registerHandler(kRspTakeLevelAward, MakeDelegate(this, &PlayerCommManager::onRspTakeLevelAward));
}

void PlayerCommManager::initDefault()
{
    m_serverRestart = false;
    m_restartListeners.clear();
    m_gainListeners.clear();
    m_socketClose.set(nullptr);
}

bool PlayerCommManager::onRspSocketClose(void*)
{
    if (m_serverRestart) return false;
    m_socketClose.invoke(nullptr);
    return true;
}

int PlayerCommManager::onReqLevelAward()
{
    qv::req_level_award req;
    req.set_userid(userId());
    return send(req);
}

int PlayerCommManager::onReqTakeLevelAward()
{
    qv::req_take_level_award req;
    req.set_userid(userId());
    return send(req);
}

int PlayerCommManager::onReqShareFinish()
{
    qv::req_share_finish req;
    req.set_userid(userId());
    return send(req);
}

bool PlayerCommManager::onRspShareFinish(void*)
{
    return true;
}

bool PlayerCommManager::onRspServerRestart(void* message)
{
    m_serverRestart = true;
    m_restartListeners.invokeAll(message);
    return true;
}

bool PlayerCommManager::onRspGainItem(void* message)
{
    m_gainListeners.invokeAll(message);
    return true;
}

bool PlayerCommManager::onRspLevelAward(void* message)
{
    m_levelAward.invoke(message);
    return true;
}

bool PlayerCommManager::onRspTakeLevelAward(void* message)
{
    m_takeLevelAward.invoke(message);
    return true;
}
