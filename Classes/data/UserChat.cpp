// Conversation records.
#include "data/UserChat.h"

// Owns each message through its own pointer, so the raw pointers handed out stay valid while the
// list grows, until the conversation is destroyed.
QuorGameObjChat* UserChat::append(std::unique_ptr<QuorGameObjChat> chat)
{
    m_messages.push_back(std::move(chat));
    return m_messages.back().get();
}

QuorGameObjChat* UserChat::getByIndex(int index) const
{
    if (index < 0 || index >= getCount()) return nullptr;
    return m_messages[static_cast<size_t>(index)].get();
}

int UserChat::getUnReadCount(bool firstOnly) const
{
    int count = 0;
    for (const auto& chat : m_messages) {
        if (chat->isRead != 0) continue;
        ++count;
        // One unread message already answers a yes-or-no question.
        if (firstOnly) break;
    }
    return count;
}
