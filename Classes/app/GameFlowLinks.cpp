// The flow's single wiring point to services; each function reaches one service, or says in a log line
// that this build has none.
#include "app/GameFlowLinks.h"
#include "app/WidgetNetWorkBreak.h"

#include "engine/Log.h"

#include "core/GameAudioManager.h"
#include "core/GameComm.h"
#include "core/GameDelegateBase.h"
#include "core/GameManager.h"
#include "core/GameParticlesManager.h"
#include "core/GameSpriteFrameMgr.h"
#include "core/GameVersion.h"
#include "core/NbxPhoneUtils.h"
#include "data/GameArticleManager.h"
#include "data/GameGradingManager.h"
#include "data/GameHallManager.h"
#include "data/GameHeadManager.h"
#include "data/GameNpcManager.h"
#include "data/GameRoleManager.h"
#include "data/GameShopManager.h"
#include "data/GameSkillManager.h"
#include "data/GameUpstarManager.h"
#include "data/GameUser.h"
#include "data/PlayerChargeManager.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerCheckInManager.h"
#include "data/PlayerCommManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerGuideManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/PlayerLoginPrizeManager.h"
#include "data/PlayerMailManager.h"
#include "data/PlayerRankManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/PlayerTaskManager.h"
#include "dialog/LobbyScreenTable.h"

#include <atomic>
#include <set>

namespace {

// Counts requests, not dialogs shown: it rises even when there is no watcher. It is atomic because
// the thread that delivers the break notice increments it too.
std::atomic<int> g_breakActivations{0};
// Set and cleared on the main thread; read by the thread that delivers the break notice.
std::atomic<WidgetNetWorkBreak*> g_breakWatcher{nullptr};

}  // namespace

void GameFlowLinks::exitApp()
{
    GameComm::exitApp();
}

void GameFlowLinks::createBreakWatcher()
{
    // A second call keeps the existing watcher; overwriting the pointer would lose its reference
    // without a release.
    if (g_breakWatcher.load()) return;
    WidgetNetWorkBreak* watcher = WidgetNetWorkBreak::create();
    if (!watcher) return;
    // This reference belongs to g_breakWatcher and is given back in destroyBreakWatcher. It is
    // taken before the pointer is published, so another thread that loads the pointer finds a
    // watcher already held.
    watcher->retain();
    g_breakWatcher = watcher;
}

void GameFlowLinks::destroyBreakWatcher()
{
    // The exchange empties the global in the step that takes the pointer, so a repeated call
    // releases nothing more, and an activation that loads the pointer afterwards finds null and
    // only counts.
    if (WidgetNetWorkBreak* watcher = g_breakWatcher.exchange(nullptr)) watcher->release();
}

void GameFlowLinks::activateBreakWatcher()
{
    ++g_breakActivations;
    // Runs on the caller's thread, which for a break notice in the foreground is the Java side's,
    // so onActive has to be callable from there.
    if (WidgetNetWorkBreak* watcher = g_breakWatcher.load()) watcher->onActive();
}

int GameFlowLinks::getBreakWatcherActivations()
{
    return g_breakActivations.load();
}

void GameFlowLinks::onGameSocketClose()
{
    PlayerCommManager::getInstance()->onRspSocketClose(nullptr);
}

void GameFlowLinks::pauseMusic()
{
    GameAudioManager::getInstance()->pauseMusic();
}

void GameFlowLinks::resumeMusic()
{
    GameAudioManager::getInstance()->resumMusic();
}

void GameFlowLinks::stopAllEffects()
{
    GameAudioManager::getInstance()->stopEffect(-2);
}

void GameFlowLinks::playEffect(int soundId)
{
    GameAudioManager::getInstance()->playEffect(soundId, false);
}

void GameFlowLinks::playMusic(int soundId, float volume)
{
    GameAudioManager::getInstance()->playMusic(soundId, volume);
}

void GameFlowLinks::preloadEffects()
{
    GameAudioManager::getInstance()->preLoadEffect();
}

void GameFlowLinks::addKeptSheet(const std::string& base)
{
    // The base is a path without extension: "ui/common" loads "ui/common.plist" with
    // "ui/common.png".
    GameSpriteFrameMgr::getInstance()->addSpriteFramesWithFileName(base + ".plist", base + ".png");
}

void GameFlowLinks::addKeptSheetAsync(const std::string& base)
{
    GameSpriteFrameMgr::getInstance()->addSpriteFrameWithFileNameUseAsync(base + ".plist", base + ".png");
}

void GameFlowLinks::destroySpriteFrameKeeper()
{
    GameSpriteFrameMgr::destroy();
}

void GameFlowLinks::readParticlePreload()
{
    GameParticlesManager::getInstance()->readPreSource();
}

void GameFlowLinks::preloadParticles(bool all)
{
    GameParticlesManager::getInstance()->preLoadResource(all);
}

namespace {
// These override GameComm's values: an empty address or a port of 0 means no override, and the
// getters below then ask GameComm. The login address has no copy here because setServerAddresses
// hands it straight to GameComm.
std::string g_updateServer;
int g_loginPort = 0;
int g_updatePort = 0;
}  // namespace

void GameFlowLinks::setServerAddresses(const std::string& loginServer, const std::string& updateServer)
{
    GameComm::setServerAddress(loginServer);
    // An update address equal to the login address is stored as empty, so getUpdateServer leaves
    // the choice to GameComm. Passing the same address twice therefore also clears a separate
    // update address set earlier.
    g_updateServer = updateServer == loginServer ? std::string() : updateServer;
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
    return GameComm::getServer();
}

int GameFlowLinks::getLoginPort(bool testServer)
{
    // A positive override wins whatever testServer says: with 9000 set, both values give 9000. At
    // 0 or below, GameComm picks the port from testServer.
    if (g_loginPort > 0) return g_loginPort;
    return GameComm::getPort(testServer);
}

std::string GameFlowLinks::getUpdateServer()
{
    return g_updateServer.empty() ? GameComm::getUpdateServer() : g_updateServer;
}

int GameFlowLinks::getUpdatePort()
{
    return g_updatePort > 0 ? g_updatePort : GameComm::getUpdatePort();
}

std::string GameFlowLinks::getDBFilePath(const std::string& name)
{
    return GameComm::getDBFilePath(name.c_str());
}

void GameFlowLinks::saveToWriteFile(const std::string& packaged, const std::string& dest)
{
    GameComm::saveSQLToWriteFile(packaged.c_str(), dest);
}

bool GameFlowLinks::login(GameDelegateFor<const qv::rsp_login&>* callback, const std::string& name,
                          const std::string& password, int loginSdk, int realSdk)
{
    // The character pointers hold only while the caller's strings live, so the user record must
    // copy whatever it keeps past this call.
    return GameManager::getInstance()->getGameUser()->login(callback, name.c_str(), password.c_str(), loginSdk,
                                                            realSdk) != 0;
}

bool GameFlowLinks::registerUser(GameDelegateFor<const qv::rsp_register&>* callback)
{
    return GameManager::getInstance()->getGameUser()->regNewUser(callback) != 0;
}

bool GameFlowLinks::presenceHall(bool enter, GameDelegateFor<const qv::rsp_presence_hall&>* callback)
{
    // Entering and leaving share one request and one reply type, so the callback has to know which
    // of the two it was registered for.
    return GameHallManager::getInstance()->onReqPresenceHall(
               enter ? qv::req_presence_hall::ACT_HALL_IN : qv::req_presence_hall::ACT_HALL_OUT, callback) != 0;
}

bool GameFlowLinks::requestHall(GameDelegateFor<const qv::rsp_hall&>* callback)
{
    return GameHallManager::getInstance()->onReqHall(callback) != 0;
}

void GameFlowLinks::dropCallbacksOf(const void* receiver)
{
    GameManager* hub = GameManager::getInstance();
    // The hub, the user record and the hall manager may each hold a callback for the same
    // receiver, so all three are covered; one left behind could later be invoked on a destroyed
    // screen.
    hub->removeConnectCallbacks(receiver);
    hub->getGameUser()->dropCallbacksOf(receiver);
    // Asking hasInstance first keeps a screen's teardown from creating the hall manager just to
    // drop nothing from it.
    if (GameHallManager::hasInstance()) GameHallManager::getInstance()->dropCallbacksOf(receiver);
}

void GameFlowLinks::resetHallEntryManagers()
{
    PlayerLocalDataManager::getInstance()->initDefault();
    PlayerCommManager::getInstance()->initDefault();
}

namespace {

// Each load of hall entry with the completion that lets the next one start, in order.
const GameFlowLinks::HallEntryLoad kHallEntryLoads[] = {
    {[] { GameArticleManager::getInstance()->initDafult(); },
     [] { return GameArticleManager::getInstance()->isComplete(); }},
    {[] { GameNpcManager::getInstance()->initDafult(); }, [] { return GameNpcManager::getInstance()->isComplete(); }},
    {[] { GameSkillManager::getInstance()->initDafult(); },
     [] { return GameSkillManager::getInstance()->isComplete(); }},
    {[] { GameUpstarManager::getInstance()->initDafult(); },
     [] { return GameUpstarManager::getInstance()->isComplete(); }},
    {[] { GameRoleManager::getInstance()->initDafult(); },
     [] { return GameRoleManager::getInstance()->hasSpriteReply(); }},
    {[] { GameGradingManager::getInstance()->initDafult(); },
     [] { return GameGradingManager::getInstance()->isComplete(); }},
    {[] { GameRoleManager::getInstance()->onReqMySprite(); },
     [] {
         // This one request is complete only when both the player's own sprites and the free ones
         // have been answered; with one reply in, the entry stays unfinished and the next load
         // does not start.
         GameRoleManager* roles = GameRoleManager::getInstance();
         return roles->hasMySpriteReply() && roles->hasFreeSpriteReply();
     }},
    {[] { PlayerFriendManager::getInstance()->onReqMyFriend(); },
     [] { return PlayerFriendManager::getInstance()->listArrived; }},
    {[] { PlayerMailManager::getInstance()->onReqMail(); },
     [] { return PlayerMailManager::getInstance()->listArrived; }},
    {[] { GameHeadManager::getInstance()->initDafult(); }, [] { return GameHeadManager::getInstance()->isComplete(); }},
    {[] { GameShopManager::getInstance()->onReqShop(); }, [] { return GameShopManager::getInstance()->shopArrived; }},
    {[] { PlayerRankManager::getInstance()->initDefault(); },
     [] { return PlayerRankManager::getInstance()->isComplete(); }},
    {[] { PlayerLoginPrizeManager::getInstance()->initDefault(); },
     [] { return PlayerLoginPrizeManager::getInstance()->isComplete(); }},
    {[] { PlayerChargeManager::getInstance()->initDefault(); },
     [] { return PlayerChargeManager::getInstance()->isComplete(); }},
    {[] { PlayerCheckInManager::getInstance()->onReqMyCheckin(); },
     [] { return PlayerCheckInManager::getInstance()->checkinArrived; }},
    {[] { PlayerGuideManager::getInstance()->onReqMyGuideList(); },
     [] { return PlayerGuideManager::getInstance()->isComplete(); }},
    {[] { PlayerChatManager::getInstance()->onReqChatContent(); },
     [] { return PlayerChatManager::getInstance()->historyArrived; }},
    {[] { PlayerSevenDayManager::getInstance()->onReqMySeven(); },
     [] { return PlayerSevenDayManager::getInstance()->sevenArrived; }},
    {[] { PlayerTaskManager::getInstance()->onReqMyTask(); },
     [] { return PlayerTaskManager::getInstance()->taskArrived; }},
};

}  // namespace

// The caller starts an entry, polls its isDone and moves on once that is true, so an entry whose
// isDone never turns true holds up all that follow. The count is taken from the array, so a new
// entry needs no other change here; `count` must not be null. The array is static and is not the
// caller's to free.
const GameFlowLinks::HallEntryLoad* GameFlowLinks::hallEntryLoads(int* count)
{
    *count = static_cast<int>(sizeof kHallEntryLoads / sizeof kHallEntryLoads[0]);
    return kHallEntryLoads;
}

void GameFlowLinks::clearAllData()
{
    GameComm::clearAllData();
}

void GameFlowLinks::requestLevelAward()
{
    PlayerCommManager::getInstance()->onReqLevelAward();
}

bool GameFlowLinks::openLobbyScreen(int buttonTag)
{
    return LobbyScreenTable::open(buttonTag);
}
