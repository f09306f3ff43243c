// Server notices, the level award and the connection-closed relay.
#include "data/PlayerCommManager.h"

#include "core/GameDelegate.h"

#include "msg_gainitem.pb.h"
#include "msg_leveltask.pb.h"
#include "msg_serverrestart.pb.h"
#include "msg_share.pb.h"

PlayerCommManager::PlayerCommManager()
{
    // These handlers are registered once. The requests below add none, so a callback has to be set
    // before its request is sent if it is to get the reply.
    registerHandler(MakeDelegate(this, &PlayerCommManager::onRspShareFinish));
    registerHandler(MakeDelegate(this, &PlayerCommManager::onRspServerRestart));
    registerHandler(MakeDelegate(this, &PlayerCommManager::onRspGainItem));
    registerHandler(MakeDelegate(this, &PlayerCommManager::onRspLevelAward));
    registerHandler(MakeDelegate(this, &PlayerCommManager::onRspTakeLevelAward));
}

void PlayerCommManager::initDefault()
{
    m_serverRestart = false;
    m_restartListeners.clear();
    m_gainListeners.clear();
    m_socketClose.set(nullptr);
}

// Compares receivers, so it also works after initDefault() has deleted the listeners. The single
// callbacks are not touched.
void PlayerCommManager::removeDelegatesOf(const void* receiver)
{
    m_restartListeners.removeReceiver(receiver);
    m_gainListeners.removeReceiver(receiver);
}

bool PlayerCommManager::onRspSocketClose(void*)
{
    // After an announced restart the closing is expected and is not relayed. This lasts until
    // initDefault() clears the flag.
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

// The reply is accepted and carries nothing on: no state changes and no listener is called.
bool PlayerCommManager::onRspShareFinish(const qv::rsp_share_finish&)
{
    return true;
}

bool PlayerCommManager::onRspServerRestart(const qv::rsp_server_restart& message)
{
    // Set before the listeners run, so that a listener that closes the connection already finds
    // onRspSocketClose() silent.
    m_serverRestart = true;
    m_restartListeners.invokeAll(message);
    return true;
}

bool PlayerCommManager::onRspGainItem(const qv::rsp_gain_item& message)
{
    m_gainListeners.invokeAll(message);
    return true;
}

bool PlayerCommManager::onRspLevelAward(const qv::rsp_level_award& message)
{
    m_levelAward.invoke(message);
    return true;
}

bool PlayerCommManager::onRspTakeLevelAward(const qv::rsp_take_level_award& message)
{
    // This slot is untyped, unlike the one for onRspLevelAward(), so the message has to be wrapped
    // by delegateArg().
    m_takeLevelAward.invoke(delegateArg(message));
    return true;
}
