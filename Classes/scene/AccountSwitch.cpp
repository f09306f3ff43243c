// The account switch's empty scene.
#include "scene/AccountSwitch.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"

#include "core/GameLobbyLink.h"
#include "scene/SceneLogin.h"

namespace {

// Waits on the stage until no lobby is left, then hands over to the login scene.
class SceneAccountSwitch : public engine::Scene {
public:
    void onEnter() override
    {
        engine::Scene::onEnter();
        schedule([this](float) { step(); }, "account_switch");
    }

private:
    void step()
    {
        const bool lobbyGone = GameLobbyLink::getCurrent() == nullptr;
        if (!lobbyGone && ++m_frames < AccountSwitch::MAX_WAIT_FRAMES) return;
        if (!lobbyGone) engine::log("AccountSwitch: the lobby is still alive: the login scene is built anyway");
        unschedule("account_switch");
        if (engine::Scene* login = SceneLogin::createScene(true)) engine::Director::getInstance()->replaceScene(login);
    }

    int m_frames = 0;
};

}  // namespace

namespace AccountSwitch {

void toLoginScene()
{
    engine::Scene* hold = engine::createAutoreleased<SceneAccountSwitch>();
    if (hold) engine::Director::getInstance()->replaceScene(hold);
}

}  // namespace AccountSwitch
