// Where the room screens send a player who asks to befriend someone from a name.
#include "dialog/team/FriendRequestRoad.h"

#include "core/GameComm.h"
#include "dialog/friends/DialogNewAddFriend.h"

void FriendRequestRoad::openConfirmation(int userId, const std::string& name)
{
    if (DialogNewAddFriend* confirmation = DialogNewAddFriend::create(userId, name.c_str()))
        GameComm::addDialogSceneToMainLayer(confirmation);
}
