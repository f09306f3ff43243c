// The go buttons' destinations.
#include "dialog/task/TaskRoads.h"

#include "engine/Log.h"

#include "Widget/DialogWaiting.h"
#include "core/GameComm.h"
#include "data/GamePresenceManager.h"
#include "data/PlayerInviteManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/share/DialogShare.h"
#include "dialog/upstar/SceneDialogUpStar.h"
#include "scene/SceneUtil.h"

namespace TaskRoads {

Road roadOf(int type)
{
    switch (type) {
    case 2:
        return Road::Friends;
    case 3:
        return Road::Share;
    case 4:
    case 7:
    case 8:
    case 9:
        return Road::NotHere;
    case 5:
    case 6:
        return Road::TeamRoom;
    case 10:
        return Road::Shop;
    case 11:
        return Road::WorldChat;
    case 12:
        return Road::UpStar;
    default:
        return Road::None;
    }
}

int teamModeOf(int type)
{
    return type == 5 ? 51 : type == 6 ? 61 : 0;
}

bool go(int type)
{
    switch (roadOf(type)) {
    case Road::None:
        return false;
    case Road::NotHere:
        SceneUtil::toast(SceneUtil::str(TEXT_TASK_NO_ROAD));
        return false;
    case Road::Share:
        LobbyScreenTable::addDialog(DialogShare::create());
        return true;
    case Road::UpStar:
        LobbyScreenTable::addDialog(SceneDialogUpStar::create());
        return true;
    case Road::TeamRoom: {
        const int mode = teamModeOf(type);
        // When the mode cannot be entered, canEnterMode has shown its own tip.
        if (GameComm::canEnterMode(mode)) {
            DialogWaiting::show();
            GamePresenceManager* presence = GamePresenceManager::getInstance();
            presence->modelId = 0;
            presence->roomId = 0;
            presence->teamId = 0;
            PlayerInviteManager::getInstance()->onReqOptTeamRoom(0, mode);
        }
        return true;
    }
    case Road::Friends:
        engine::log("tasks: the friends panel is not part of this build");
        return true;
    case Road::Shop:
        engine::log("tasks: the shop is not part of this build");
        return true;
    case Road::WorldChat:
        engine::log("tasks: the world chat is not part of this build");
        return true;
    }
    return false;
}

}  // namespace TaskRoads
