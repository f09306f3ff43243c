// The messaging hub: the one connection to the login, game or update server, the frame writer and
// the dispatch of received messages by type, the connection callbacks, the server clock, the
// player record and the heart-beat.
#pragma once

#include "core/GameDelegateFor.h"
#include "core/GameDelegateSlot.h"
#include "core/GameHandlerTable.h"
#include "core/GameMessageType.h"
#include "core/GameServerClock.h"
#include "net/SocketClientHandler.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class GameDelegateBase;
class GameHeartBeat;
class GameUser;
class SocketClient;

// Main thread only (the transport calls the SocketClientHandler part from its per-frame drain), but
// for the server clock, which the frame decoder sets on the network thread.
class GameManager : public SocketClientHandler {
public:
    // The hub, created on first use.
    static GameManager* getInstance();
    // Destroys the hub (tests start clean with it); the next getInstance() makes a new one.
    static void destroyInstance();
    // The hub, or null when none exists (or it is being destroyed); never creates one.
    static GameManager* peekInstance();

    // Reads the phone's locale into languageId, registers the receivable prototypes and loads the
    // stored account. Called once at launch.
    virtual void init();

    // The player record, created on first use and owned by the hub.
    GameUser* getGameUser();

    // Each closes and gives up whatever connection exists, then connects to `host`:`port` with a
    // 60-second deadline. `callback` (owned) replaces the callback of that kind and is told of the
    // connection's events (a GameSocketNotifyParam). True when the connect is under way; when it failed
    // at once, `callback` hears GAME_CONNECT_FAILURE before this returns (the global listener does not).
    bool connectLoginServer(const char* host, int port, GameDelegateBase* callback);
    bool connectGameServer(const char* host, int port, GameDelegateBase* callback);
    bool connectUpdateServer(const char* host, int port, GameDelegateBase* callback);
    // Deletes every connection callback whose receiver is `receiver`; the connections stay open. A screen
    // that goes away calls it so that no connection event reaches it.
    void removeConnectCallbacks(const void* receiver);
    // Closes and gives up the update connection and deletes its callback.
    void removeSocketUpdate();

    // Frames `message` (still the caller's) with cipher mode 0, 1 or 2 and queues it on the update,
    // else the game, else the login connection. Returns 1 when queued; 0 when that connection is not
    // connected, the frame could not be built, or the bytes were refused. `flag` has no effect.
    virtual int sendMessage(int cipherMode, bool flag, google::protobuf::MessageLite* message);
    // Requests handed to sendMessage are numbered from 0, queued or not. requestCount() is the number
    // the next request will get; requestName(n) is the type name of request n while it is one of the
    // latest 16 ("" before and after), so that a waiting screen can say which request went unanswered.
    unsigned requestCount() const { return m_requestCount; }
    std::string requestName(unsigned number) const;

    // Registers `handler` (owned) for received messages of `typeName`, replacing (deleting) another.
    virtual void regMsgHandler(const char* typeName, GameDelegateBase* handler);
    // Erases and deletes the handler of `typeName`; false when there was none. A handler may remove
    // itself while it runs.
    virtual bool removeAndDestroyMsgHandler(const char* typeName);
    // The handler registered for `typeName` (still the hub's), or null.
    GameDelegateBase* getMsgHandler(const char* typeName) const;
    // Hands one received message (still the caller's) to the handler of its type name; false when
    // none is registered and it is dropped.
    bool dispatch(google::protobuf::MessageLite* message);

    // The typed forms: the type name comes from the message class, and the handler (made by MakeDelegate
    // from a member taking `const Message&`) receives the message typed. Both use the two calls above.
    template <class Message> void regMsgHandler(GameDelegateFor<const Message&>* handler)
    {
        regMsgHandler(messageTypeName<Message>(), handler);
    }
    template <class Message> bool removeAndDestroyMsgHandler()
    {
        return removeAndDestroyMsgHandler(messageTypeName<Message>());
    }
    template <class Message> GameDelegateBase* getMsgHandler() const
    {
        return getMsgHandler(messageTypeName<Message>());
    }

    // The server clock (see GameServerClock).
    void setServerTime(int seconds) { m_serverClock.setServerTime(seconds); }
    int getPreciseServerTime() const { return m_serverClock.getPreciseServerTime(); }
    // Stores 28800 minus `offset`, the server's time-zone offset in seconds. An offset beyond a day is
    // no time zone (and could overflow the difference): it is logged and the earlier difference stays.
    void setTimezoneDiff(int offset);
    int getTimeZoneDiff() const { return m_timezoneDiff; }

    // A debugging dump: "%s, %d, buf=[...]" with the tag, the length and at most the frame header in
    // hex; payload bytes (which may hold passwords or keys) are never written.
    void print(const char* tag, const char* data, int length);

    // Replaces (deleting) the listener told of every connection event after the connection's own
    // callback; null clears it.
    void setGlobalListener(GameDelegateBase* listener) { globalListener.set(listener); }

    // SocketClientHandler: the transport's events, on the main thread.
    void onError(SocketClient* client, int code) override;
    void onConnect(SocketClient* client) override;
    void onHandler(SocketClient* client) override;
    void onClose(SocketClient* client) override;

    // Read directly by other parts of the system.
    GameHeartBeat* heartBeat = nullptr;
    int languageId = 0;  // 1 when the phone's locale is not Chinese
    GameDelegateSlot globalListener;
    SocketClient* loginClient = nullptr;
    SocketClient* gameClient = nullptr;
    SocketClient* updateClient = nullptr;

protected:
    GameManager();
    ~GameManager() override;

private:
    GameManager(const GameManager&) = delete;
    GameManager& operator=(const GameManager&) = delete;

    bool connectServer(SocketClient*& field, GameDelegateSlot& callback, const char* host, int port,
                       GameDelegateBase* newCallback);
    void closeAll();
    static void giveUp(SocketClient*& client);
    void notify(SocketClient* client, int event);

    GameUser* m_user = nullptr;
    int m_reserved = 0;
    uint32_t m_sendCounter;
    GameDelegateSlot m_loginCallback;
    GameDelegateSlot m_gameCallback;
    GameDelegateSlot m_updateCallback;
    GameHandlerTable m_handlers;
    GameServerClock m_serverClock;
    int m_timezoneDiff = 0;
    // The frame being written, kept so that sending does not allocate once it has grown.
    std::vector<char> m_frame;
    static constexpr unsigned kRecentRequests = 16;
    std::array<std::string, kRecentRequests> m_recentRequests;
    unsigned m_requestCount = 0;
};
