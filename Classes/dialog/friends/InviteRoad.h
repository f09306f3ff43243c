// Where the world chat sends a team captain who taps a player's head: the small invitation pop-up,
// its left edge at `leftX` and its middle at `centreY` (window points), over the chat.
#pragma once

namespace engine {
class Node;
}

namespace InviteRoad {

// The pop-up for the player `userId` named `name`; null when it cannot be built.
engine::Node* openInvitePopup(int userId, const char* name, float leftX, float centreY);

}  // namespace InviteRoad
