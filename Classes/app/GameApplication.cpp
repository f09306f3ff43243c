// The application shell: launch steps, background and foreground, the network-break notice and the
// hub's global connection listener.
#include "app/GameApplication.h"

#include <chrono>
#include <cstdlib>

#include <unistd.h>

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLView.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/GLViewSDL.h"
#include "engine/render/Renderer.h"

#include "Widget/DialogTip.h"
#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/GameAssetsManager.h"
#include "core/GameDelegate.h"
#include "core/GameHeartBeat.h"
#include "core/GameManager.h"
#include "core/GameUpdateTime.h"
#include "core/GameVersion.h"
#include "core/NbxPhoneUtils.h"
#include "net/GameSocketNotifyParam.h"
#include "scene/SceneWelcome.h"

#include <string>
#include <vector>

// The watcher is made here, not at launch, so a break notice that comes before
// applicationDidFinishLaunching already has one to activate.
GameApplication::GameApplication()
{
    // The break watcher is kept by GameFlowLinks for the whole run.
    GameFlowLinks::createBreakWatcher();
}

GameApplication::~GameApplication()
{
    GameManager* hub = GameManager::getInstance();
    // The listener is a delegate bound to this object, so it goes first: a connection event after
    // this point must not reach a half-destroyed application.
    hub->setGlobalListener(nullptr);
    GameFlowLinks::destroyBreakWatcher();
    GameFlowLinks::destroySpriteFrameKeeper();
    GameUpdateTime::removeSelf();
    GameVersion::removeSelf();
    DialogTip::removeSelf();
}

GameApplication* GameApplication::getApp()
{
    return dynamic_cast<GameApplication*>(engine::Application::getInstance());
}

engine::GLContextAttributes GameApplication::getGLContextAttributes() const
{
    engine::GLContextAttributes attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    return attrs;
}

engine::Size GameApplication::designSizeForFrame(const engine::Size& frame)
{
    // A frame without a height would make rh zero and the division below invalid; the base size
    // gives both design scales the value 1.
    if (frame.width <= 0 || frame.height <= 0) return engine::Size(DESIGN_WIDTH, DESIGN_HEIGHT);
    float rw = frame.width / DESIGN_WIDTH;
    float rh = frame.height / DESIGN_HEIGHT;
    // The axis with the smaller ratio keeps its base size and the other grows. A 2668x1200 frame
    // has rw = 2 and rh = 1.6, giving 1667.5x750; a 1024x768 frame is relatively taller and gives
    // 1334x1000.5.
    if (rw > rh) return engine::Size(DESIGN_WIDTH * rw / rh, DESIGN_HEIGHT);
    return engine::Size(DESIGN_WIDTH, DESIGN_HEIGHT * rh / rw);
}

void GameApplication::setupSearchPaths()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string writable = files->getWritablePath();
    std::vector<std::string> paths = files->getSearchPaths();
    paths.insert(paths.begin(), writable);
    std::string versioned = writable + std::to_string(NbxPhoneUtils::getApkVersion());
    engine::log("%s", versioned.c_str());
    // Before anything is read from it: a package whose unpack was cut short is finished or dropped.
    GameAssetsManager::recoverUnpack(versioned);
    // Inserted last, so it is searched first: files of this application version win over those in
    // the plain writable folder, which in turn win over the earlier paths.
    paths.insert(paths.begin(), versioned);
    files->setSearchPaths(paths);
}

namespace {

// The name dice draw from the process's lrand48 sequence: seeded once per run, so that devices do not
// all offer the same names.
void seedRandomNames()
{
    static bool seeded = false;
    if (seeded) return;
    seeded = true;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    // The process id is mixed in so that two runs reading the same clock value still get different
    // seeds.
    srand48(static_cast<long>(now) ^ static_cast<long>(getpid()));
}

}  // namespace

bool GameApplication::applicationDidFinishLaunching()
{
    engine::Director* director = engine::Director::getInstance();
    if (!director->getView()) {
        engine::GLContextAttributes a = getGLContextAttributes();
        // Has to precede the creation of the view, whose context is built with these attributes.
        engine::GLView::setGLContextAttrs(
            engine::GLContextAttrs{a.redBits, a.greenBits, a.blueBits, a.alphaBits, a.depthBits, a.stencilBits});
        engine::Size frame = director->getFrameSize();
        // With no frame size known yet, the window takes the base design size.
        int w = frame.width > 0 ? static_cast<int>(frame.width) : 1334;
        int h = frame.height > 0 ? static_cast<int>(frame.height) : 750;
        engine::GLView* view = engine::GLViewSDL::create("com.game.quorvane", w, h);
        if (!view) view = engine::GLViewOffscreen::create("com.game.quorvane", w, h);
        if (view) {
            director->setView(view);
            engine::Renderer::install();
        }
    }

    engine::Size design = designSizeForFrame(director->getFrameSize());
    director->setDesignResolutionSize(design.width, design.height, engine::ResolutionPolicy::ShowAll);
    // Neither factor falls below 1: the 2668x1200 frame gives 1.25 across and 1 down.
    m_designScaleX = design.width / DESIGN_WIDTH;
    m_designScaleY = design.height / DESIGN_HEIGHT;

    // Comes before the hub and the welcome scene, so that what they load is already looked up in
    // the versioned folder.
    setupSearchPaths();
    seedRandomNames();

    GameManager* hub = GameManager::getInstance();
    hub->init();
    hub->setGlobalListener(MakeDelegate(this, &GameApplication::onGameServerEvent));

    if (engine::Scene* scene = SceneWelcome::createScene(true)) director->runWithScene(scene);
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    engine::Director::getInstance()->stopAnimation();
    GameFlowLinks::pauseMusic();
    GameFlowLinks::stopAllEffects();
    m_inBackground = true;
}

void GameApplication::applicationWillEnterForeground()
{
    engine::Director::getInstance()->startAnimation();
    GameFlowLinks::resumeMusic();
    // A notice held back in the background is shown now, unless an update is running; then it is
    // dropped, because the flag is cleared either way.
    if (m_breakPending && !m_updateInProgress) requestBreakDialog();
    m_breakPending = false;
    m_inBackground = false;
}

void GameApplication::NetWorkNotify()
{
    engine::log("****************------->NetWork break Notify!!!!!!!");
    m_networkBroken = true;
    // Stored before the background test, so that the early return leaves it set for
    // applicationWillEnterForeground to pick up.
    m_breakPending = true;
    if (m_inBackground) return;
    // Read on the Java thread: a stale value only delays or suppresses one dialog request.
    if (!m_updateInProgress) requestBreakDialog();
    m_breakPending = false;
}

void GameApplication::requestBreakDialog()
{
    GameFlowLinks::activateBreakWatcher();
}

bool GameApplication::onGameServerEvent(void* event)
{
    if (!event) return false;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // False means the event was not taken here: outside a scene with the main layer, this listener
    // leaves connection events alone. Every later exit returns true.
    if (!scene || !scene->getChildByTag(DialogWaiting::TAG_SCENE_MAIN_LAYER)) return false;
    auto* param = static_cast<GameSocketNotifyParam*>(event);
    if (param->event != GAME_CONNECT_CLOSE) return true;
    // The break notice already leads to its own dialog, so the close that goes with it must not
    // start the connection-closed handling as well.
    if (m_networkBroken) return true;
    DialogWaiting::hide();
    GameManager* hub = GameManager::getInstance();
    // While a login or update connection exists, the close belongs to that flow; only the waiting
    // dialog has been taken down.
    if (hub->loginClient || hub->updateClient) return true;
    // Stopped before the close is reported, so that no beat is due on a connection that is gone.
    if (hub->heartBeat) hub->heartBeat->unactivate();
    GameFlowLinks::onGameSocketClose();
    return true;
}

bool GameApplication::serverOverBackToLogin(void*)
{
    GameFlowLinks::exitApp();
    return true;
}
