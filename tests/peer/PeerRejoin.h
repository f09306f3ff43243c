// The peer's rejoin road: a hall that still holds a battle room for the player, a refused hall entry,
// and the answer to a rejoin (accepted: the battle start follows at once; refused: only the refusal).
#pragma once

#include "tests/peer/Peer.h"

#include <map>
#include <string>

namespace qvpeer {

// The battle room the hall holds for the player (obj_game_info).
struct HeldGame {
    int appid = 9412;  // the battle's game server
    int modelid = 41;
    int roomid = 51;
    int teamid = 0;
};

// Every later hall entry reports `game` as the player's battle room.
void holdGame(Peer& peer, const HeldGame& game);
// Hall entries report no battle room again (the scripted reply).
void releaseHeldGame(Peer& peer);
// Hall entries are refused with `tip`.
void refuseHallEntry(Peer& peer, const std::string& tip);
// Rejoins are accepted (the scripted reply) or refused with `msg`.
void acceptRejoin(Peer& peer);
void refuseRejoin(Peer& peer, const std::string& msg);

// Adds the rejoin handler: req_re_connect is answered by rsp_re_connect and, when that accepts, by
// the battle start of the room the request names.
void addRejoinHandlers(std::map<std::string, PeerHandler>& handlers);

}  // namespace qvpeer
