// One private chat message between two players.
#pragma once

#include <string>

// Owned by its conversation (UserChat).
struct QuorGameObjChat {
    int fromuid = 0;
    int touid = 0;
    std::string msg;
    // 0 unread; the private-chat panel sets 1 once it has shown the message.
    int isRead = 0;
};
