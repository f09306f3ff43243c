// The reconnect overlay: reconnect, re-enter the hall, rejoin or return to the lobby, or the quit box.
#include "dialog/rejoin/DialogRestart.h"

#include "engine/Log.h"
#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "Widget/DialogCommon.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameHeartBeat.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "dialog/LobbyIds.h"
#include "dialog/rejoin/RejoinSteps.h"
#include "msg_fight.pb.h"
#include "msg_presentgame.pb.h"
#include "msg_quorhall.pb.h"
#include "msg_quorregister.pb.h"
#include "net/GameSocketNotifyParam.h"
#include "scene/SceneUtil.h"

// Chains one network step to the next through callbacks. initItem calls connectGame,
// onConnectGameBack asks for the hall, and onRspPresenceHall either goes on to onSendMsg for a
// held battle or returns to the lobby; the replies to the rejoin then finish the overlay. A failed
// connection, a refused hall entry or the time limit leads to createServerdown, whose box quits
// through onServerOver. m_serverDown records that the box is up, for initItem and removeChild to
// test. The login methods are a side road that joins the chain again at connectGame.
DialogRestart* DialogRestart::create(GameDelegateBase* callback)
{
    auto* overlay = new (std::nothrow) DialogRestart();
    if (overlay && overlay->initItem(callback)) {
        overlay->autorelease();
        return overlay;
    }
    delete overlay;
    return nullptr;
}

bool DialogRestart::initItem(GameDelegateBase* callback)
{
    // Stored before anything can fail, so that the destructor deletes the callback even when
    // create() gives up on the overlay.
    m_callback = callback;
    if (!Layer::init() || !initModal(-1, BackKey::PassThrough)) return false;
    setTag(TAG_DIALOG_RECONNECT);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    m_spinner = engine::Sprite::create("comm/wait.png");
    m_spinner->setPosition(win.width / 2, win.height / 2);
    m_spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(SPIN_SECONDS, 360)));
    addChild(m_spinner);

    connectGame();
    // connectGame can raise the quit box before it returns, when the selected server has no
    // record. No time limit is needed then.
    if (m_serverDown) return true;
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(TIME_LIMIT), engine::CallFunc::create([this] { createServerdown(); })}));
    return true;
}

void DialogRestart::connectGame()
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    const QuorGameObjEnterServer* server = user->getEnterserverById(user->selectedServerId);
    if (!server) {
        engine::log("reconnect: no enter server with id %d", user->selectedServerId);
        createServerdown();
        return;
    }
    GameManager::getInstance()->connectGameServer(server->enterip.c_str(), server->enterport,
                                                  MakeDelegate(this, &DialogRestart::onConnectGameBack));
}

void DialogRestart::onLogin()
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    // With the login connection up the login goes out at once, provided there is a user name.
    // Otherwise onConnectLoginBack sends it after connecting.
    if (m_loginConnected) {
        if (!user->getUserName().empty()) sendLogin();
        return;
    }
    // A platform login always uses the regular server's port.
    const bool testServer = !user->reloginUnchecked && user->isTestServer;
    GameManager::getInstance()->connectLoginServer(GameFlowLinks::getLoginServer().c_str(),
                                                   GameFlowLinks::getLoginPort(testServer),
                                                   MakeDelegate(this, &DialogRestart::onConnectLoginBack));
}

bool DialogRestart::onConnectLoginBack(void* event)
{
    auto* param = static_cast<GameSocketNotifyParam*>(event);
    if (!param) return true;
    if (param->event == GAME_CONNECT_SUCCESS) {
        m_loginConnected = true;
        GameUser* user = GameManager::getInstance()->getGameUser();
        // reloginUnchecked sends the stored pair as it is, even if empty. Without it both name and
        // password must be filled in, or the connection stays up with nothing sent.
        if (user->reloginUnchecked || (!user->getUserName().empty() && !user->getPassWord().empty())) sendLogin();
        return true;
    }
    // Losing the login connection brings no quit box; clearing the flag makes the next onLogin
    // connect again.
    m_loginConnected = false;
    engine::log(param->event == GAME_CONNECT_CLOSE ? "GameSocketNotifyParam::GAME_CONNECT_CLOSE"
                                                   : "GameSocketNotifyParam::GAME_CONNECT_FAILURE");
    return true;
}

void DialogRestart::sendLogin()
{
    GameUser* user = GameManager::getInstance()->getGameUser();
    GameFlowLinks::login(MakeDelegate(this, &DialogRestart::onRspLogin), user->getUserName(), user->getPassWord(),
                         user->loginSdkIndex, user->realSdkIndex);
}

bool DialogRestart::onRspLogin(const qv::rsp_login& reply)
{
    // The update notice is tested first, so a reply that carries one reconnects whatever its
    // result, for example 3 or 5.
    if (reply.has_updateinf() || reply.result() == 0) {
        connectGame();
    } else if (reply.result() != 3) {
        createServerdown();
    }
    return true;
}

DialogRestart::~DialogRestart()
{
    delete m_callback;
    if (m_battleListener) GamePresenceManager::getInstance()->removeGotoBattlDelegate(m_battleListener);
    GameFightManager* fight = GameFightManager::getInstance();
    // DialogReconnect uses the same two slots, so a callback that it has put there since must
    // survive this destructor.
    if (RejoinSteps::isOwnCallback(fight->getReconnectDelegate(), this)) fight->setReconnectDelegate(nullptr);
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    if (RejoinSteps::isOwnCallback(presence->getChoseRoomDelegate(), this)) presence->setChoseRoomDelegate(nullptr);
}

bool DialogRestart::onConnectGameBack(void* event)
{
    auto* param = static_cast<GameSocketNotifyParam*>(event);
    if (!param) return true;
    if (param->event == GAME_CONNECT_SUCCESS) {
        GameUser* user = GameManager::getInstance()->getGameUser();
        // The target must be the hall before the request goes out; an earlier sendRejoin may have
        // left it on a battle's server.
        user->targetServerId = user->hallServerId;
        GameFlowLinks::presenceHall(true, MakeDelegate(this, &DialogRestart::onRspPresenceHall));
        return true;
    }
    engine::log(param->event == GAME_CONNECT_CLOSE ? "GameSocketNotifyParam::GAME_CONNECT_CLOSE"
                                                   : "GameSocketNotifyParam::GAME_CONNECT_FAILURE");
    // A connection that closes is treated like one that never opened: both end in the quit box.
    createServerdown();
    return true;
}

bool DialogRestart::onRspPresenceHall(const qv::rsp_presence_hall& reply)
{
    if (!reply.result()) {
        createServerdown();
        return true;
    }
    if (GameHeartBeat* beat = GameManager::getInstance()->heartBeat) beat->activate();
    // Runs before the branch below, so the callback hears the overlay with or without a held
    // battle, and before finish() can destroy it.
    if (m_callback) m_callback->Invoke(this);
    if (GameHallManager::getInstance()->getGameInfo()) {
        onSendMsg();
        return true;
    }
    // No battle is held any more, so the matching dialogs go, and a battle scene still on top is
    // popped to uncover the lobby.
    RejoinSteps::removeMatchDialogs(false);
    if (RejoinSteps::runningSceneTag() == TAG_SCENE_FIGHT) engine::Director::getInstance()->popScene();
    finish();
    return true;
}

void DialogRestart::onSendMsg()
{
    GameFightManager::getInstance()->setReconnectDelegate(MakeDelegate(this, &DialogRestart::onRspReconnect));
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    presence->setChoseRoomDelegate(MakeDelegate(this, &DialogRestart::onRspChoseRoom));
    if (!m_battleListener) {
        auto* listener = MakeDelegate(this, &DialogRestart::onRspGotoBattle);
        m_battleListener = listener;
        presence->appendGotoBattleDelegate(listener);
    }
    RejoinSteps::sendRejoin();
}

bool DialogRestart::onRspReconnect(const qv::rsp_re_connect* rsp)
{
    if (!rsp) return true;
    if (rsp->has_msg() && !rsp->msg().empty()) SceneUtil::toast(rsp->msg());
    // Accepted: the overlay stays and its time limit keeps running. If neither the room reply nor
    // the battle notice follows in what is left of the 20 seconds, the quit box appears.
    if (rsp->result()) {
        GameFightManager::getInstance()->setReconnectDelegate(nullptr);
        return true;
    }
    RejoinSteps::pointBackAtHall();
    GameFightManager::getInstance()->setReconnectDelegate(nullptr);
    GamePresenceManager::getInstance()->setChoseRoomDelegate(nullptr);
    finish();
    return true;
}

bool DialogRestart::onRspChoseRoom(const qv::rsp_chose_room&)
{
    GamePresenceManager::getInstance()->setChoseRoomDelegate(nullptr);
    // The sprite choice belongs to the lobby, so over another scene the overlay just leaves.
    // Passing false keeps a choice that is already open, which openSpriteChoice then leaves alone.
    if (RejoinSteps::runningSceneTag() == TAG_SCENE_MAIN) {
        RejoinSteps::removeMatchDialogs(false);
        RejoinSteps::openSpriteChoice();
    }
    finish();
    return true;
}

bool DialogRestart::onRspGotoBattle(const qv::rsp_goto_battle&)
{
    // Here the sprite choices go as well, because the battle is starting and there is nothing left
    // to choose.
    if (RejoinSteps::runningSceneTag() == TAG_SCENE_MAIN) RejoinSteps::removeMatchDialogs(true);
    // With true, a battle scene that is still running is rebuilt in place; DialogReconnect passes
    // false and leaves it as it is.
    RejoinSteps::enterOrContinueBattle(true);
    finish();
    return true;
}

void DialogRestart::createServerdown()
{
    // This takes away the spinner and any earlier box, so both pointers are cleared at once and
    // cannot outlive their nodes.
    removeAllChildren();
    m_spinner = nullptr;
    m_serverDown = nullptr;
    engine::Label* ok = SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, engine::Color4B(198, 96, 0, 255));
    DialogCommon* box = DialogCommon::create(nullptr, nullptr, "comm_img_2.png", ok, SceneUtil::str(TEXT_SERVER_DOWN),
                                             engine::Size(500, 350), engine::Node::create());
    // m_serverDown stays null in this case. If it happens inside initItem, the time limit is still
    // started and calls this method again later.
    if (!box) return;
    box->delegate = MakeDelegate(this, &DialogRestart::onServerOver);
    addChild(box, Z_SERVER_DOWN);
    m_serverDown = box;
}

void DialogRestart::removeChild(engine::Node* child, bool cleanup)
{
    // Compared before the base call, since the box may be destroyed by it. Other children, such as
    // the spinner, are removed without a replacement.
    const bool box = child && child == m_serverDown;
    ModalLayer::removeChild(child, cleanup);
    if (!box) return;
    m_serverDown = nullptr;
    createServerdown();
}

bool DialogRestart::onServerOver(void*)
{
    GameComm::exitApp();
    return true;
}

void DialogRestart::finish()
{
    // The removal comes last because it may drop the last reference to the overlay.
    stopAllActions();
    removeFromParent();
}
