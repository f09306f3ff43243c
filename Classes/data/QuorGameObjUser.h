// A player's profile, filled from the server's obj_user records: the logged-in player's own profile and
// each team-room member's.
#pragma once

#include <string>

namespace qv {
class obj_user;
}

class GameUser;

class QuorGameObjUser {
public:
    // `owner` is the player record when this is the player's own profile: its server id then follows the
    // profile's. A member's profile has none and never touches the player record.
    explicit QuorGameObjUser(GameUser* owner = nullptr) : m_owner(owner) {}
    virtual ~QuorGameObjUser() = default;

    // Sets every field from `user`: a field the record lacks takes its default (grading, maxgrading,
    // floggrading and maxfloggrading 1, gameserverid 9300, texts empty, the rest 0). The own profile then
    // sets the player record's gameServerId to gameserverid.
    void resetData(const qv::obj_user& user);
    // Copies only the fields the record carries; the player record's gameServerId stays as it is.
    void freshData(const qv::obj_user& user);
    // Sets gameserverid, and the player record's gameServerId when this is the own profile.
    void setGameServerId(int id);

    int userid = 0;
    std::string nickname;
    int sexy = 0;
    int icon = 0;
    int gold = 0;
    int money = 0;  // diamonds
    std::string phone;
    int grading = 1;
    int star = 0;
    int gameserverid = 9300;
    int maxgrading = 1;
    int maxstar = 0;
    int normalcnt = 0;
    int teamcnt = 0;
    int spritecnt = 0;
    int normalwin = 0;
    int teamwin = 0;
    int end_awardid = 0;
    int floggrading = 1;
    int flogstar = 0;
    int maxfloggrading = 1;
    int maxflogstar = 0;
    int flogend_awardid = 0;
    int level = 0;
    int exp = 0;
    int needexp = 0;

private:
    GameUser* m_owner;
};
