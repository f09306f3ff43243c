// The flow's single wiring point to services; each function reaches one service, or says in a log line
// that this build has none.
#include "app/GameFlowLinks.h"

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

std::atomic<int> g_breakActivations{0};

}  // namespace

void GameFlowLinks::exitApp()
{
    GameComm::exitApp();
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
    GameSpriteFrameMgr::getInstance()->addSpriteFramesWithFileName(base + ".plist", base + ".png");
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
std::string g_updateServer;
int g_loginPort = 0;
int g_updatePort = 0;
}  // namespace

void GameFlowLinks::setServerAddresses(const std::string& loginServer, const std::string& updateServer)
{
    GameComm::setServerAddress(loginServer);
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
    return GameManager::getInstance()->getGameUser()->login(callback, name.c_str(), password.c_str(), loginSdk,
                                                            realSdk) != 0;
}

bool GameFlowLinks::registerUser(GameDelegateFor<const qv::rsp_register&>* callback)
{
    return GameManager::getInstance()->getGameUser()->regNewUser(callback) != 0;
}

bool GameFlowLinks::presenceHall(bool enter, GameDelegateFor<const qv::rsp_presence_hall&>* callback)
{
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
    hub->removeConnectCallbacks(receiver);
    hub->getGameUser()->dropCallbacksOf(receiver);
    if (GameHallManager::hasInstance()) GameHallManager::getInstance()->dropCallbacksOf(receiver);
}

void GameFlowLinks::resetHallEntryManagers()
{
    PlayerLocalDataManager::getInstance()->initDefault();
    PlayerCommManager::getInstance()->initDefault();
}

void GameFlowLinks::startHallEntryStep(int step)
{
    switch (step) {
    case 0:
        GameArticleManager::getInstance()->initDafult();
        break;
    case 1:
        GameNpcManager::getInstance()->initDafult();
        break;
    case 2:
        GameSkillManager::getInstance()->initDafult();
        break;
    case 3:
        GameUpstarManager::getInstance()->initDafult();
        break;
    case 4:
        GameRoleManager::getInstance()->initDafult();
        break;
    case 5:
        GameGradingManager::getInstance()->initDafult();
        break;
    case 6:
        GameRoleManager::getInstance()->onReqMySprite();
        break;
    case 7:
        PlayerFriendManager::getInstance()->onReqMyFriend();
        break;
    case 8:
        PlayerMailManager::getInstance()->onReqMail();
        break;
    case 9:
        GameHeadManager::getInstance()->initDafult();
        break;
    case 10:
        GameShopManager::getInstance()->onReqShop();
        break;
    case 11:
        PlayerRankManager::getInstance()->initDefault();
        break;
    case 12:
        PlayerLoginPrizeManager::getInstance()->initDefault();
        break;
    case 13:
        PlayerChargeManager::getInstance()->initDefault();
        break;
    case 14:
        PlayerCheckInManager::getInstance()->onReqMyCheckin();
        break;
    case 15:
        PlayerGuideManager::getInstance()->onReqMyGuideList();
        break;
    case 16:
        PlayerChatManager::getInstance()->onReqChatContent();
        break;
    case 17:
        PlayerSevenDayManager::getInstance()->onReqMySeven();
        break;
    case 18:
        PlayerTaskManager::getInstance()->onReqMyTask();
        break;
    default:
        break;
    }
}

bool GameFlowLinks::isHallEntryStepDone(int step)
{
    switch (step) {
    case 0:
        return true;
    case 1:
        return GameArticleManager::getInstance()->isComplete();
    case 2:
        return GameNpcManager::getInstance()->isComplete();
    case 3:
        return GameSkillManager::getInstance()->isComplete();
    case 4:
        return GameUpstarManager::getInstance()->isComplete();
    case 5:
        return GameRoleManager::getInstance()->hasSpriteReply();
    case 6:
        return GameGradingManager::getInstance()->isComplete();
    case 7: {
        GameRoleManager* roles = GameRoleManager::getInstance();
        return roles->hasMySpriteReply() && roles->hasFreeSpriteReply();
    }
    case 8:
        return PlayerFriendManager::getInstance()->listArrived;
    case 9:
        return PlayerMailManager::getInstance()->listArrived;
    case 10:
        return GameHeadManager::getInstance()->isComplete();
    case 11:
        return GameShopManager::getInstance()->shopArrived;
    case 12:
        return PlayerRankManager::getInstance()->isComplete();
    case 13:
        return PlayerLoginPrizeManager::getInstance()->isComplete();
    case 14:
        return PlayerChargeManager::getInstance()->isComplete();
    case 15:
        return PlayerCheckInManager::getInstance()->checkinArrived;
    case 16:
        return PlayerGuideManager::getInstance()->isComplete();
    case 17:
        return PlayerChatManager::getInstance()->historyArrived;
    case 18:
        return PlayerSevenDayManager::getInstance()->sevenArrived;
    case 19:
        return PlayerTaskManager::getInstance()->taskArrived;
    default:
        return false;
    }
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
