// Chat conversations and world lines.
#include "data/PlayerChatManager.h"

#include "core/CommStr.h"
#include "core/GameDelegate.h"
#include "engine/base/Clock.h"

#include "msg_chat.pb.h"

namespace {

// Common texts of the history's closing line.
constexpr int kWelcomeText = 352;
constexpr int kWelcomeNick = 100;

const char* commonText(int id)
{
    return CommStr::getCommStr()->getStr(id, 0);
}

// The caller owns the new line; both callers put it into a unique_ptr at once.
QuorGameObjWorldMsg* lineFrom(const qv::obj_world_msg& m)
{
    return new QuorGameObjWorldMsg(m.fromuid(), m.msg().c_str(), m.nick().c_str(), m.iconid(), m.grade(), m.type(),
                                   m.time());
}

}  // namespace

PlayerChatManager::PlayerChatManager()
{
    // The history handler is left out here, because onReqChatContent() registers it for one reply
    // at a time.
    registerHandler(MakeDelegate(this, &PlayerChatManager::onRspChat));
    registerHandler(MakeDelegate(this, &PlayerChatManager::onRspWorldChat));
}

int PlayerChatManager::nowSeconds()
{
    return static_cast<int>(engine::clock().wallSeconds());
}

int PlayerChatManager::onReqChat(int touid, const char* text)
{
    qv::req_chat req;
    qv::obj_chat* obj = req.mutable_obj();
    obj->set_fromuid(userId());
    obj->set_touid(touid);
    // A null text is sent as an empty one, since the protobuf setter must not be given a null
    // pointer.
    obj->set_msg(text ? text : "");
    return send(req);
}

int PlayerChatManager::onReqWorldChat(const char* text)
{
    qv::req_world_chat req;
    req.set_userid(userId());
    req.set_msg(text ? text : "");
    return send(req);
}

int PlayerChatManager::onReqChatContent()
{
    // Flag and handler are set before the send, so that the reply finds both ready.
    // onRspChatContent() reverses the two.
    historyArrived = false;
    registerHandler(MakeDelegate(this, &PlayerChatManager::onRspChatContent));
    qv::req_chat_content req;
    req.set_userid(userId());
    return send(req);
}

// Never returns null, but a mere lookup of an unknown pair adds a conversation. The unique_ptr
// keeps each UserChat at its address when the vector grows.
UserChat* PlayerChatManager::getMessageByTwoUId(int a, int b)
{
    for (const auto& chat : m_conversations)
        if (chat->matches(a, b)) return chat.get();
    m_conversations.push_back(std::make_unique<UserChat>(a, b));
    return m_conversations.back().get();
}

int PlayerChatManager::getAllMessageCount() const
{
    int count = 0;
    for (const auto& chat : m_conversations) count += chat->getCount();
    return count;
}

// Walks the list itself instead of calling getMessageByTwoUId(), so asking about an unknown pair
// gives 0 and creates nothing.
int PlayerChatManager::getMessageCountByTwoUId(int a, int b) const
{
    int count = 0;
    for (const auto& chat : m_conversations)
        if (chat->matches(a, b)) count += chat->getCount();
    return count;
}

int PlayerChatManager::getUnReadMessageCount(bool firstOnly) const
{
    int count = 0;
    for (const auto& chat : m_conversations) {
        count += chat->getUnReadCount(firstOnly);
        // With unread counts 0, 3 and 2 the full count is 5, while `firstOnly` stops at the second
        // conversation and returns 1, whatever that conversation counted.
        if (firstOnly && count > 0) return 1;
    }
    return count;
}

int PlayerChatManager::getUnReadMessageCountByTwoUId(int a, int b, bool firstOnly) const
{
    int count = 0;
    for (const auto& chat : m_conversations) {
        if (!chat->matches(a, b)) continue;
        count += chat->getUnReadCount(firstOnly);
        if (firstOnly && count > 0) return 1;
    }
    return count;
}

QuorGameObjWorldMsg* PlayerChatManager::getWorldMsgByIndex(int index) const
{
    // The negative check must precede the cast below, which would turn -1 into a huge index.
    if (index < 0 || index >= getWorldMsgCount()) return nullptr;
    return m_worldLines[static_cast<size_t>(index)].get();
}

void PlayerChatManager::appendUnderLimit(std::unique_ptr<QuorGameObjWorldMsg> line)
{
    // Tested before the push: with 100 lines nothing is dropped and the list grows to 101; with
    // 101 the oldest goes and it stays at 101. The dropped line is deleted, so a pointer from
    // getWorldMsgByIndex() may end with a later push.
    if (getWorldMsgCount() > kMaxWorldLines) m_worldLines.erase(m_worldLines.begin());
    m_worldLines.push_back(std::move(line));
}

bool PlayerChatManager::onRspChat(const qv::rsp_chat& rsp)
{
    newMessages.clear();
    for (const qv::obj_chat& obj : rsp.obj()) {
        auto chat = std::make_unique<QuorGameObjChat>();
        chat->fromuid = obj.fromuid();
        chat->touid = obj.touid();
        chat->msg = obj.msg();
        // The conversation owns the record; newMessages only borrows the pointer. One push may
        // hold several pairs, and each message goes to its own conversation.
        newMessages.push_back(getMessageByTwoUId(obj.fromuid(), obj.touid())->append(std::move(chat)));
    }
    // Taken before the listeners run, because it cannot be asked of a manager that is already
    // gone. After the calls no member may be touched unless it still holds.
    const AliveToken alive = aliveToken();
    m_chatListeners.invokeAll(delegateArg(rsp));
    // A listener may have ended the session (and this manager) while it ran.
    if (alive) newMessages.clear();
    return true;
}

bool PlayerChatManager::onRspWorldChat(const qv::rsp_world_chat& message)
{
    const qv::obj_world_msg& m = message.msg();
    std::unique_ptr<QuorGameObjWorldMsg> line(lineFrom(m));
    // Kept because `line` is null after the move. The list owns the line by the time the listeners
    // get it.
    QuorGameObjWorldMsg* raw = line.get();
    appendUnderLimit(std::move(line));
    m_worldListeners.invokeAll(raw);
    return true;
}

bool PlayerChatManager::onRspChatContent(const qv::rsp_chat_content& rsp)
{
    historyArrived = true;
    unregisterHandler<qv::rsp_chat_content>();
    // The history replaces the whole list, pushed lines included, so earlier line pointers end
    // here. No listener is called; a screen learns of the reply from historyArrived.
    m_worldLines.clear();
    const int now = nowSeconds();
    for (const qv::obj_world_msg& m : rsp.msgs()) {
        std::unique_ptr<QuorGameObjWorldMsg> line(lineFrom(m));
        // Only invitations age out. With now = 1000 the limit is 700: an invitation of 700 stays,
        // one of 699 is dropped and deleted with `line`.
        if (line->isInvite == 1 && line->time < now - kInviteLifeSeconds) continue;
        m_worldLines.push_back(std::move(line));
    }
    // The welcome line goes last, as the newest, with sender id 0. It is added even to an empty
    // history, so the list holds at least one line after this reply.
    m_worldLines.push_back(
        std::make_unique<QuorGameObjWorldMsg>(0, commonText(kWelcomeText), commonText(kWelcomeNick), 0, 0, 1, now));
    return true;
}
