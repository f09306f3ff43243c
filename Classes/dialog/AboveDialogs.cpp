// The running scene's top, above its dialogs.
#include "dialog/AboveDialogs.h"

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

#include "dialog/LobbyIds.h"

namespace AboveDialogs {

// Looks up the running scene's root layer by its tag and hangs a box on it, so the box belongs to
// that scene.
engine::Node* runningRootLayer()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByTag(TAG_SCENE_MAIN_LAYER) : nullptr;
}

bool addToRunningScene(engine::Node* box)
{
    engine::Node* root = box ? runningRootLayer() : nullptr;
    // The box has no new parent here, so the caller must still deal with it.
    if (!root) return false;
    root->addChild(box, Z);
    return true;
}

}  // namespace AboveDialogs
