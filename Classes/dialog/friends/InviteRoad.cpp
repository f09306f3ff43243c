// The invitation pop-up of the world chat: the team room's pop-up over a player's name.
#include "dialog/friends/InviteRoad.h"

#include "core/GameComm.h"
#include "dialog/team/DialogPopInvite.h"

namespace InviteRoad {

engine::Node* openInvitePopup(int userId, const char* name, float leftX, float centreY)
{
    DialogPopInvite* popup = DialogPopInvite::create(userId, name);
    if (!popup) return nullptr;
    popup->setPosition(leftX, centreY - popup->getContentSize().height / 2);
    GameComm::addDialogSceneToMainLayer(popup);
    return popup;
}

}  // namespace InviteRoad
