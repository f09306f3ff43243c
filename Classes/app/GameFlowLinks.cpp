// The flow's single wiring point to services; each function reaches one service, or says in a log line
// that this build has none.
#include "app/GameFlowLinks.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

#include "core/CommStr.h"
#include "core/GameDelegateBase.h"
#include "core/GameVersion.h"
#include "core/NbxPhoneUtils.h"

#include <atomic>
#include <set>

namespace {

std::atomic<int> g_breakActivations{0};
std::set<std::string>& keptSheets()
{
    static std::set<std::string> sheets;
    return sheets;
}

void missing(const char* what)
{
    engine::log("flow: %s is not available in this build", what);
}

// Deletes a callback that no request will ever call.
bool dropped(GameDelegateBase* callback, const char* what)
{
    delete callback;
    missing(what);
    return false;
}

}  // namespace

void GameFlowLinks::exitApp()
{
    engine::Director::getInstance()->end();
}

void GameFlowLinks::createBreakWatcher() {}

void GameFlowLinks::activateBreakWatcher()
{
    ++g_breakActivations;
}

int GameFlowLinks::getBreakWatcherActivations()
{
    return g_breakActivations.load();
}

void GameFlowLinks::onGameSocketClose()
{
    missing("the lobby's connection-closed road");
}

void GameFlowLinks::pauseMusic() {}
void GameFlowLinks::resumeMusic() {}
void GameFlowLinks::stopAllEffects() {}
void GameFlowLinks::playEffect(int) {}
void GameFlowLinks::playMusic(int, float) {}
void GameFlowLinks::preloadEffects() {}

void GameFlowLinks::addKeptSheet(const std::string& base)
{
    if (!keptSheets().insert(base).second) return;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(base + ".plist", base + ".png");
}

void GameFlowLinks::destroySpriteFrameKeeper()
{
    keptSheets().clear();
}

void GameFlowLinks::readParticlePreload() {}
void GameFlowLinks::preloadParticles(bool) {}

namespace {
std::string g_loginServer = "127.0.0.1";
std::string g_updateServer = "127.0.0.1";
int g_loginPort = 0;
int g_updatePort = 0;
}  // namespace

void GameFlowLinks::setServerAddresses(const std::string& loginServer, const std::string& updateServer)
{
    g_loginServer = loginServer;
    g_updateServer = updateServer;
}

void GameFlowLinks::setLoginPortOverride(int port)
{
    g_loginPort = port;
}

void GameFlowLinks::setUpdatePortOverride(int port)
{
    g_updatePort = port;
}

std::string GameFlowLinks::getLoginServer()
{
    return g_loginServer;
}

int GameFlowLinks::getLoginPort(bool testServer)
{
    if (g_loginPort > 0) return g_loginPort;
    return GameVersion::getInstance()->getLoginPort(testServer);
}

std::string GameFlowLinks::getUpdateServer()
{
    return g_updateServer;
}

int GameFlowLinks::getUpdatePort()
{
    return g_updatePort > 0 ? g_updatePort : 21200;
}

std::string GameFlowLinks::getDBFilePath(const std::string& name)
{
    return engine::FileUtils::getInstance()->getWritablePath() + std::to_string(NbxPhoneUtils::getApkVersion()) +
           "/data/" + name;
}

void GameFlowLinks::saveToWriteFile(const std::string& packaged, const std::string& dest)
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(dest)) return;
    std::string contents;
    if (!files->readFile(packaged, &contents)) return;
    if (!files->writeFileAtomic(dest, contents)) engine::log("can not create file %s", dest.c_str());
}

bool GameFlowLinks::login(GameDelegateBase* callback, const std::string&, const std::string&, int, int)
{
    return dropped(callback, "login");
}

bool GameFlowLinks::registerUser(GameDelegateBase* callback)
{
    return dropped(callback, "registration");
}

bool GameFlowLinks::presenceHall(int, GameDelegateBase* callback)
{
    return dropped(callback, "hall presence");
}

bool GameFlowLinks::requestHall(GameDelegateBase* callback)
{
    return dropped(callback, "the hall request");
}

void GameFlowLinks::dropHallCallbacks(const void*) {}

void GameFlowLinks::resetHallEntryManagers() {}

void GameFlowLinks::startHallEntryStep(int step)
{
    engine::log("flow: hall-entry load %d has no manager in this build", step);
}

bool GameFlowLinks::isHallEntryStepDone(int)
{
    return true;
}

void GameFlowLinks::clearAllData() {}
void GameFlowLinks::requestLevelAward() {}

engine::Node* GameFlowLinks::createQuitBox(int textId, std::function<void()> onOk)
{
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::LayerColor* box = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), win.width, win.height);
    engine::Label* text = engine::Label::createWithTTF(CommStr::getCommStr()->getStr(textId, 0), "fonts/FZY3JW.TTF", 28,
                                                       engine::Size(460, 0));
    text->setPosition(win.width / 2, win.height / 2 + 40);
    box->addChild(text);
    engine::Label* ok = engine::Label::createWithTTF(CommStr::getCommStr()->getStr(47, 0), "fonts/FZY3JW.TTF", 28);
    ok->setTextColor(engine::Color4B(198, 96, 0, 255));
    engine::MenuItemLabel* button = engine::MenuItemLabel::create(ok, [onOk](engine::Ref*) {
        if (onOk) onOk();
    });
    button->setPosition(win.width / 2, win.height / 2 - 100);
    engine::Menu* menu = engine::Menu::createWithItem(button);
    menu->setPosition(0, 0);
    box->addChild(menu);
    return box;
}
