// The peer's team rooms and invitations: creating a room seats the player as its captain, leaving is
// confirmed with a room-left push, inviting the scripted friend (kScriptedFriend) seats that friend at
// once, accepting or asking to join a room puts the player into it under the scripted friend as
// captain, and the nearby-player search answers with its script. Captain changes and invitations to
// the player are pushed by the tests (`push(Role::Game, "qv.rsp_teamroom", text)`, and the script of
// "qv.rsp_beinvite_game").
#pragma once

#include "tests/peer/Peer.h"

#include <map>
#include <string>

namespace qvpeer {

// The second scripted player: the friend who joins when invited and invites the player.
constexpr int kScriptedFriend = 20002;
constexpr const char* kScriptedFriendName = "Rival";

// Adds the team-room handlers to `handlers`.
void addTeamHandlers(std::map<std::string, PeerHandler>& handlers);

}  // namespace qvpeer
