// One private conversation: the messages exchanged by a pair of players, in arrival order.
#pragma once

#include "data/QuorGameObjChat.h"

#include <memory>
#include <vector>

class UserChat {
public:
    // The ids in the order the conversation was first asked for.
    UserChat(int firstUid, int secondUid) : uid1(firstUid), uid2(secondUid) {}

    // True for (uid1, uid2) in either order.
    bool matches(int a, int b) const { return (uid1 == a && uid2 == b) || (uid1 == b && uid2 == a); }
    // Takes `chat` and appends it; returns it.
    QuorGameObjChat* append(std::unique_ptr<QuorGameObjChat> chat);
    int getCount() const { return static_cast<int>(m_messages.size()); }
    // The message at `index` (0 = oldest), or null outside the list.
    QuorGameObjChat* getByIndex(int index) const;
    // Unread messages; with `firstOnly` stops at the first (so 0 or 1).
    int getUnReadCount(bool firstOnly) const;

    const int uid1;
    const int uid2;

private:
    std::vector<std::unique_ptr<QuorGameObjChat>> m_messages;
};
