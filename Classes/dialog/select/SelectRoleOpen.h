// Opening the sprite choice of the current room, as the matchmaking and rejoin overlays do when the
// server puts the player into a battle room: the team form when the room's mode is a team mode, the
// single form otherwise, added to the lobby's dialog layer.
#pragma once

namespace engine {
class Node;
}

namespace SelectRoleOpen {

// Opens the choice of the current mode unless one is open already (which is returned); null when
// there is no lobby or the screen cannot be built.
engine::Node* openForCurrentRoom();
// The tutorial form of the single choice, added to the lobby's dialog layer; null without a lobby.
engine::Node* openTutorial();

}  // namespace SelectRoleOpen
