// The shared steps of the reconnect and battle rejoin overlays.
#include "dialog/rejoin/RejoinSteps.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

#include "core/GameComm.h"
#include "core/GameDelegateBase.h"
#include "core/GameLobbyLink.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "dialog/LobbyIds.h"
#include "dialog/select/SelectRoleOpen.h"
#include "fight/SceneFight.h"

namespace RejoinSteps {

namespace {

// Carries out the steps both overlays need, with no state of its own: it works on the user's
// server ids, the lobby's dialog layer and the running scene. sendRejoin moves the target id to
// the battle's server, and pointBackAtHall undoes that after a refusal. Nodes are looked up by
// tag, and a missing layer or dialog is simply passed over.
engine::Node* dialogLayer()
{
    GameLobbyLink* lobby = GameComm::getMainLayer();
    return lobby ? lobby->getDialogLayer() : nullptr;
}

void removeTagged(engine::Node* layer, int tag)
{
    if (engine::Node* node = layer ? layer->getChildByTag(tag) : nullptr) node->removeFromParent();
}

}  // namespace

void sendRejoin()
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    // The ids must change before the request is sent. Without a held game they keep their values
    // and the request still goes out.
    if (const QuorGameObjGameInfo* game = GameHallManager::getInstance()->getGameInfo()) {
        user->gameServerId = game->appid;  // the battle's server
        user->targetServerId = game->appid;
    }
    GameFightManager::getInstance()->onReqReConnnect();
}

void pointBackAtHall()
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    // Only the target id returns to the hall; gameServerId keeps the battle's server.
    user->targetServerId = user->hallServerId;
}

void removeMatchDialogs(bool spriteChoices)
{
    engine::Node* layer = dialogLayer();
    if (spriteChoices) {
        removeTagged(layer, TAG_DIALOG_SELECT_ROLE_SINGLE);
        removeTagged(layer, TAG_DIALOG_SELECT_ROLE_TEAM);
    }
    removeTagged(layer, TAG_DIALOG_MATCH);
    removeTagged(layer, TAG_DIALOG_TEAM);
}

void openSpriteChoice()
{
    SelectRoleOpen::openForCurrentRoom();
}

int runningSceneTag()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getTag() : -1;
}

void enterOrContinueBattle(bool continueRunning)
{
    const int running = runningSceneTag();
    if (running == TAG_SCENE_MAIN) {
        SceneFight::enterBattle(false);
        return;
    }
    // Any other scene, or none (-1), ignores the notice.
    if (running != TAG_SCENE_FIGHT || !continueRunning) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The battle is a child layer of the scene, not the scene itself. A missing child or one of
    // another type gives null and nothing is rebuilt.
    if (auto* battle = dynamic_cast<SceneFight*>(scene->getChildByTag(TAG_SCENE_MAIN_LAYER))) battle->reinit();
}

bool isOwnCallback(const void* callback, const void* receiver)
{
    // `callback` must point at a GameDelegateBase, as a cast from void cannot check it.
    return callback && static_cast<const GameDelegateBase*>(callback)->GetObject() == receiver;
}

}  // namespace RejoinSteps
