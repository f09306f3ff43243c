// One entry of the friend list: a friend, a pending friend request, or a player the server told about.
#pragma once

#include <string>

namespace qv {
class obj_friend;
}

struct QuorGameObjFriend {
    int userid = 0;
    // 2 friend, 1 a pending friend request, 0 neither.
    int relation = 0;
    std::string nick;
    int iconid = 0;
    int grade = 0;
    bool sendgold = true;
    bool online = false;
    // The opt of the friend operation being delivered to the listeners; -1 otherwise.
    int lastOpt = -1;

    // Copies each field `entry` carries (userid always); absent ones keep their value.
    void merge(const qv::obj_friend& entry);
};
