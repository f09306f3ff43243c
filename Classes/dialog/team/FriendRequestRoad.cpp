// The add-friend confirmation is opened from here once it is part of the build.
#include "dialog/team/FriendRequestRoad.h"

#include "engine/Log.h"

void FriendRequestRoad::openConfirmation(int userId, const std::string&)
{
    engine::log("invite: the add-friend confirmation for %d is not part of this build", userId);
}
