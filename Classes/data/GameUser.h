// The player record: the ids and the session key that steer every frame the client sends.
#pragma once

#include <cstring>

// Owned by the messaging hub (GameManager::getGameUser()). Main thread only.
class GameUser {
public:
    GameUser();
    virtual ~GameUser();
    GameUser(const GameUser&) = delete;
    GameUser& operator=(const GameUser&) = delete;

    // Loads the stored account. The stored names and passwords arrive with the account storage; until
    // then the record starts empty.
    void loadUserDefault();

    int getUserId() const { return userId; }
    void setUserId(int id) { userId = id; }
    // Copies the 8-byte session key into `out`; true.
    bool getSessionKey(char* out) const
    {
        std::memcpy(out, m_sessionKey, sizeof(m_sessionKey));
        return true;
    }
    // Takes 8 bytes from `key`.
    void setSessionKey(const char* key) { std::memcpy(m_sessionKey, key, sizeof(m_sessionKey)); }

    // 0 until a login reply carries one; the user id of every request and frame header.
    int userId = 0;
    static constexpr int kHallServerId = 9300;
    // 9300, never changed.
    int hallServerId = kHallServerId;
    // The player's game server; 9300 until set.
    int gameServerId = kHallServerId;
    // Written into every frame header; switched between the hall and the game server.
    int targetServerId = kHallServerId;
    // The recommended server of the last login reply.
    int recommendServerId = 0;
    // The game server chosen to enter; its low 16 bits go into every frame header.
    int selectedServerId = 0;

private:
    char m_sessionKey[8] = {};
};
