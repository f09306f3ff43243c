// The messaging hub.
#include "core/GameManager.h"

#include "core/GameDelegateBase.h"
#include "core/GameFrame.h"
#include "core/GameFrameWriter.h"
#include "core/GameHeartBeat.h"
#include "core/GameMessage.h"
#include "core/GameMessagePool.h"
#include "core/GameMsgDecoder.h"
#include "core/NbmPhoneToolsUtil.h"
#include "data/GameUser.h"
#include "engine/Log.h"
#include "net/GameSocketNotifyParam.h"
#include "net/SocketClient.h"
#include "net/SocketNetwork.h"

#include <google/protobuf/message_lite.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

namespace {

GameManager* g_hub = nullptr;
constexpr int kConnectTimeout = 60;

}  // namespace

GameManager* GameManager::getInstance()
{
    if (!g_hub) g_hub = new GameManager();
    return g_hub;
}

GameManager* GameManager::peekInstance()
{
    return g_hub;
}

// The global is cleared before the delete, so code reached from the destructor gets null from
// peekInstance() instead of a half-destroyed hub.
void GameManager::destroyInstance()
{
    GameManager* hub = g_hub;
    g_hub = nullptr;
    delete hub;
}

GameManager::GameManager()
{
    // The frame sequence starts from a value seeded by the clock, not from 0; sendMessage then
    // raises it by one per frame.
    std::mt19937 random(static_cast<uint32_t>(std::time(nullptr)));
    m_sendCounter = static_cast<uint32_t>(random());
    heartBeat = new GameHeartBeat();
}

GameManager::~GameManager()
{
    // Connections are given up before the pool is destroyed, because their decoders were built
    // with a pointer to it.
    closeAll();
    if (heartBeat) heartBeat->release();
    heartBeat = nullptr;
    GameMessagePool::destroy();
    delete m_user;
    // The callbacks, the global listener and the handlers go with their holders.
}

void GameManager::init()
{
    char locale[128] = {};
    // The call is offered one byte less than the buffer holds and the last byte is set to zero, so
    // strstr always finds an end.
    NbmPhoneToolsUtil::getPhoneLocale(locale, sizeof(locale) - 1);
    locale[sizeof(locale) - 1] = '\0';
    engine::log("Language = %s", locale);
    languageId = std::strstr(locale, "zh_") ? 0 : 1;
    GameMessagePool::getInstance()->initPrototype();
    getGameUser()->loadUserDefault();
}

GameUser* GameManager::getGameUser()
{
    if (!m_user) m_user = new GameUser();
    return m_user;
}

// Takes the field by reference and nulls it before closing. An event raised for the old connection
// after that matches no field in notify(), so its own callback stays silent and just the global
// listener hears it.
void GameManager::giveUp(SocketClient*& client)
{
    if (!client) return;
    SocketClient* old = client;
    client = nullptr;
    old->close();
    SocketNetwork::sharedNetwork()->destroySocket(old);
    // Pending jobs hold references of their own, so a drain of this connection can finish.
    old->release();
}

void GameManager::closeAll()
{
    giveUp(loginClient);
    giveUp(gameClient);
    giveUp(updateClient);
}

// Closing everything first leaves at most one of the three client fields set. `field` and
// `callback` must be of the same kind, since notify() pairs them when it looks for the callback to
// tell.
bool GameManager::connectServer(SocketClient*& field, GameDelegateSlot& callback, const char* host, int port,
                                GameDelegateBase* newCallback)
{
    closeAll();
    SocketNetwork* network = SocketNetwork::sharedNetwork();
    field = network->createSocket(new GameMsgDecoder(GameMessagePool::getInstance(), &m_serverClock), this);
    const bool started = field->connect(host, port, kConnectTimeout) != -1;
    callback.set(newCallback);
    // The callback is stored even when the connect failed at once, because that failure is
    // reported through it here.
    if (!started && callback) {
        GameSocketNotifyParam param;
        param.reserved = m_reserved;
        param.event = GAME_CONNECT_FAILURE;
        callback.invoke(&param);
    }
    return started;
}

bool GameManager::connectLoginServer(const char* host, int port, GameDelegateBase* callback)
{
    return connectServer(loginClient, m_loginCallback, host, port, callback);
}

bool GameManager::connectGameServer(const char* host, int port, GameDelegateBase* callback)
{
    return connectServer(gameClient, m_gameCallback, host, port, callback);
}

bool GameManager::connectUpdateServer(const char* host, int port, GameDelegateBase* callback)
{
    return connectServer(updateClient, m_updateCallback, host, port, callback);
}

void GameManager::removeSocketUpdate()
{
    giveUp(updateClient);
    m_updateCallback.set(nullptr);
}

int GameManager::sendMessage(int cipherMode, bool, google::protobuf::MessageLite* message)
{
    // The names form a ring of 16, so request 18 overwrites the slot of request 2. Recording comes
    // before the connection check, so a request that could not be sent is still numbered; a null
    // message is not.
    if (message) m_recentRequests[m_requestCount++ % kRecentRequests] = message->GetTypeName();
    // The choice depends on which client exists, not on its state: an update connection still
    // being set up makes the send return 0 and does not fall back to the game connection.
    SocketClient* client = updateClient ? updateClient : gameClient ? gameClient : loginClient;
    if (!client || !message || client->getState() != SocketClient::STATE_CONNECTED) return 0;

    GameUser* user = getGameUser();
    GameFrameWriter::Fields fields;
    fields.userId = user->getUserId();
    fields.targetServerId = user->targetServerId;
    fields.selectedServerId = user->selectedServerId;
    // The number is used up even if building or queueing the frame then fails, so the sequence can
    // have gaps.
    fields.sequence = m_sendCounter++;
    fields.serverTime = getPreciseServerTime();
    char sessionKey[8];
    user->getSessionKey(sessionKey);
    if (!GameFrameWriter::write(*message, cipherMode, fields, sessionKey, m_frame)) return 0;
    return client->send(m_frame.data(), static_cast<int>(m_frame.size())) == -1 ? 0 : 1;
}

std::string GameManager::requestName(unsigned number) const
{
    // The first test must come first, as it keeps the unsigned subtraction from wrapping. After 20
    // requests, number 4 is still held (20 - 4 = 16) and number 3 is gone.
    if (number >= m_requestCount || m_requestCount - number > kRecentRequests) return std::string();
    return m_recentRequests[number % kRecentRequests];
}

void GameManager::regMsgHandler(const char* typeName, GameDelegateBase* handler)
{
    // Ownership passes to the hub even when the name is null, so the handler is deleted here and
    // the caller must not use it again.
    if (!typeName) {
        delete handler;
        return;
    }
    m_handlers.set(typeName, handler);
}

bool GameManager::removeAndDestroyMsgHandler(const char* typeName)
{
    return typeName && m_handlers.remove(typeName);
}

GameDelegateBase* GameManager::getMsgHandler(const char* typeName) const
{
    return typeName ? m_handlers.find(typeName) : nullptr;
}

void GameManager::print(const char* tag, const char* data, int length)
{
    std::string dump;
    // Null data or a length of zero or less shows no bytes, and a longer buffer is cut at the
    // header.
    const int shown = data && length > 0 ? (length < GameFrame::kHeaderSize ? length : GameFrame::kHeaderSize) : 0;
    char hex[4];
    for (int i = 0; i < shown; ++i) {
        std::snprintf(hex, sizeof(hex), "%02X ", static_cast<unsigned char>(data[i]));
        dump += hex;
        if (i % 16 == 15) dump += "\r\n";
    }
    if (length > shown) dump += "(payload not shown)";
    engine::log("%s, %d, buf=[\r\n%s\r\n", tag ? tag : "", length, dump.c_str());
}

void GameManager::notify(SocketClient* client, int event)
{
    GameSocketNotifyParam param;
    param.reserved = m_reserved;
    param.event = event;
    // A client that was already given up equals none of the fields and gets no callback of its
    // own. The slot is chosen before anything is invoked, so a callback that reconnects does not
    // change which one was told.
    GameDelegateSlot* own = client == loginClient    ? &m_loginCallback
                            : client == gameClient   ? &m_gameCallback
                            : client == updateClient ? &m_updateCallback
                                                     : nullptr;
    if (own) own->invoke(&param);
    globalListener.invoke(&param);
}

void GameManager::onError(SocketClient* client, int)
{
    notify(client, GAME_CONNECT_FAILURE);
}

void GameManager::onConnect(SocketClient* client)
{
    notify(client, GAME_CONNECT_SUCCESS);
}

void GameManager::onClose(SocketClient* client)
{
    engine::log("GameManager::onClose pSocket = %p", static_cast<void*>(client));
    notify(client, GAME_CONNECT_CLOSE);
}

void GameManager::onHandler(SocketClient* client)
{
    SocketMsgDecoder* decoder = client->getDecoder();
    if (!decoder) return;
    // The connection stays alive while its event job runs, even when a handler closes it: the rest
    // of this drain is still dispatched.
    while (SocketMsg* frame = decoder->popMsg()) {
        // The cast relies on connectServer giving each connection a GameMsgDecoder. getMsg(0)
        // parses the payload now, on this thread; a frame that yields no message is skipped but
        // still recycled. The handler's message goes back to the decoder right after the call, so
        // a handler must copy what it wants to keep.
        GameMessage* message = static_cast<GameMessage*>(frame);
        if (google::protobuf::MessageLite* msg = message->getMsg(0)) m_handlers.invoke(message->typeId(), msg);
        // Back to the decoder, which parses a later frame of the same type into the same message.
        decoder->recycleMsg(message);
    }
}

void GameManager::setTimezoneDiff(int offset)
{
    constexpr int kDay = 24 * 3600;
    if (offset < -kDay || offset > kDay) {
        engine::log("GameManager: time-zone offset %d s is beyond a day; kept %d", offset, m_timezoneDiff);
        return;
    }
    // An offset of 28800 (UTC+8) stores 0, 32400 stores -3600 and 0 stores 28800.
    m_timezoneDiff = 28800 - offset;
}

bool GameManager::dispatch(google::protobuf::MessageLite* message)
{
    // Looks the handler up by type name, where onHandler uses the wire id; the return value tells
    // whether one was found.
    return message && m_handlers.invoke(message->GetTypeName(), message);
}

// The global listener is not among the slots searched, so a receiver that is also behind that one
// must clear it through setGlobalListener.
void GameManager::removeConnectCallbacks(const void* receiver)
{
    if (!receiver) return;
    GameDelegateSlot* slots[] = {&m_loginCallback, &m_gameCallback, &m_updateCallback};
    for (GameDelegateSlot* slot : slots)
        if (slot->get() && slot->get()->GetObject() == receiver) slot->set(nullptr);
}
