// Opening the sprite choices.
#include "dialog/select/SelectRoleOpen.h"

#include "engine/Log.h"

#include "core/GameComm.h"
#include "core/GameLobbyLink.h"
#include "data/GamePresenceManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/select/SceneDialogSelectRoleSingle.h"
#include "dialog/select/SceneDialogSelectRoleTeam.h"

namespace SelectRoleOpen {

namespace {

// Opens the sprite choice on the lobby's dialog layer. Both public calls first ask dialogLayer()
// whether there is a lobby, so no screen is built without a place for it, and then pass the new
// screen through add(), which turns a failed creation into a logged null.
engine::Node* dialogLayer()
{
    GameLobbyLink* lobby = GameComm::getMainLayer();
    return lobby ? lobby->getDialogLayer() : nullptr;
}

engine::Node* add(engine::Node* screen)
{
    if (!screen) {
        engine::log("sprite choice: the screen could not be built");
        return nullptr;
    }
    GameComm::addDialogSceneToMainLayer(screen);
    return screen;
}

}  // namespace

engine::Node* openForCurrentRoom()
{
    engine::Node* layer = dialogLayer();
    if (!layer) {
        engine::log("sprite choice: no lobby to open it in");
        return nullptr;
    }
    const bool team = GamePresenceManager::getInstance()->isTeamMode();
    // Only the current mode's tag is looked for, so an open screen of the other mode does not
    // count as already open.
    if (engine::Node* open = layer->getChildByTag(team ? TAG_DIALOG_SELECT_ROLE_TEAM : TAG_DIALOG_SELECT_ROLE_SINGLE))
        return open;
    if (team) return add(SceneDialogSelectRoleTeam::create());
    return add(SceneDialogSelectRoleSingle::create(false));
}

// Unlike openForCurrentRoom(), this does not look for an open screen, so each successful call adds
// another one.
engine::Node* openTutorial()
{
    if (!dialogLayer()) {
        engine::log("sprite choice: no lobby to open it in");
        return nullptr;
    }
    return add(SceneDialogSelectRoleSingle::create(true));
}

}  // namespace SelectRoleOpen
