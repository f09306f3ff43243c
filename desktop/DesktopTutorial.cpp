// The --tutorial shortcut.
#include "desktop/DesktopTutorial.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

#include "dialog/select/SelectRoleOpen.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"

// The scene's tag alone is not enough: its root layer must be there too. A false return opens
// nothing, so the frame loop can simply ask again next frame.
bool openTutorialInLobby()
{
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getTag() != SceneMain::TAG_SCENE || !SceneUtil::runningRootLayer()) return false;
    engine::log("tutorial: the sprite choice of the tutorial battle opens (--tutorial)");
    SelectRoleOpen::openTutorial();
    return true;
}
