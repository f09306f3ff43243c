// One member of the team room the player is in.
#pragma once

#include "data/QuorGameObjUser.h"

#include <memory>

struct QuorGameObjMemberInfo {
    // The member's last state from the server; 1 = the member has left.
    int opt = 0;
    // The member's profile; null until first filled. Never the player's own record.
    std::unique_ptr<QuorGameObjUser> user;
    // 0 = captain.
    int memtype = 2;
};
