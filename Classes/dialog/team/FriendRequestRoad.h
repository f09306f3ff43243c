// Where the room screens send a player who asks to befriend someone from a name: the add-friend
// confirmation, added to the lobby's dialog layer.
#pragma once

#include <string>

namespace FriendRequestRoad {

void openConfirmation(int userId, const std::string& name);

}  // namespace FriendRequestRoad
