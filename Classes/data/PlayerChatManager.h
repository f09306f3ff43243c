// Private and world chat: the conversations filed from pushes, the world lines seeded from the
// server's history, the three chat requests and the listeners of both channels.
#pragma once

#include "core/GameDelegateList.h"
#include "data/GameDataManager.h"
#include "data/QuorGameObjChat.h"
#include "data/QuorGameObjWorldMsg.h"
#include "data/UserChat.h"

#include <memory>
#include <vector>

namespace qv {
class rsp_chat;
class rsp_chat_content;
class rsp_world_chat;
}  // namespace qv

class PlayerChatManager : public GameDataManager<PlayerChatManager> {
public:
    // Pushed lines beyond this many drop the oldest first, so pushes keep at most kMaxWorldLines + 1.
    static constexpr int kMaxWorldLines = 100;
    // History invitations older than this many seconds are dropped.
    static constexpr int kInviteLifeSeconds = 300;

    // Sends req_chat {own id, touid, text}; the message is not filed locally (the push brings it).
    int onReqChat(int touid, const char* text);
    // Sends req_world_chat {own id, text}.
    int onReqWorldChat(const char* text);
    // Clears the history flag, waits for one rsp_chat_content and sends req_chat_content.
    int onReqChatContent();

    // The first conversation of (a, b) in either order; a new empty one (ids a, b) when there is none.
    UserChat* getMessageByTwoUId(int a, int b);
    int getAllMessageCount() const;
    int getMessageCountByTwoUId(int a, int b) const;
    // Unread private messages; with `firstOnly` 1 as soon as one is found.
    int getUnReadMessageCount(bool firstOnly) const;
    int getUnReadMessageCountByTwoUId(int a, int b, bool firstOnly) const;

    int getWorldMsgCount() const { return static_cast<int>(m_worldLines.size()); }
    // The line at `index` (0 = oldest), or null outside the list.
    QuorGameObjWorldMsg* getWorldMsgByIndex(int index) const;

    // Private-chat listeners (owned once appended), called with each rsp_chat after it was filed;
    // the records it added are in newMessages during the call.
    void appendDelegate(GameDelegateBase* listener) { m_chatListeners.append(listener); }
    void removeDelegate(GameDelegateBase* listener) { m_chatListeners.remove(listener); }
    // World-chat listeners (owned once appended), called with each new QuorGameObjWorldMsg.
    void appendWorldDelegate(GameDelegateBase* listener) { m_worldListeners.append(listener); }
    void removeWorldDelegate(GameDelegateBase* listener) { m_worldListeners.remove(listener); }

    // Handlers (the message as void*, valid during the call).
    bool onRspChat(const qv::rsp_chat& message);
    bool onRspWorldChat(const qv::rsp_world_chat& message);
    bool onRspChatContent(const qv::rsp_chat_content& message);

    // The records of the rsp_chat being delivered (owned by their conversations); empty otherwise.
    std::vector<QuorGameObjChat*> newMessages;
    // True once the history reply arrived since the last onReqChatContent().
    bool historyArrived = false;

private:
    friend class GameDataManager<PlayerChatManager>;
    PlayerChatManager();
    ~PlayerChatManager() override = default;

    void appendUnderLimit(std::unique_ptr<QuorGameObjWorldMsg> line);
    static int nowSeconds();

    GameDelegateList m_chatListeners;
    std::vector<std::unique_ptr<UserChat>> m_conversations;
    GameDelegateList m_worldListeners;
    std::vector<std::unique_ptr<QuorGameObjWorldMsg>> m_worldLines;  // oldest first
};
