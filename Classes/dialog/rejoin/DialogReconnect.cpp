// The battle rejoin overlay: a dimmed screen with a line and a spinner, the rejoin request after 2 s.
#include "dialog/rejoin/DialogReconnect.h"

#include "engine/actions/Actions.h"
#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

#include "core/GameDelegate.h"
#include "data/GameFightManager.h"
#include "data/GamePresenceManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/rejoin/RejoinSteps.h"
#include "msg_fight.pb.h"
#include "msg_presentgame.pb.h"
#include "scene/SceneUtil.h"

// Leads the player back into a held battle through a short chain of callbacks. initItem puts up
// the text and spinner and starts a delay; onSendMsg then registers the three reply handlers and
// sends the request. A refusal or a room reply ends the overlay, and so does the battle notice,
// while an accepted rejoin leaves it standing until one of the latter two arrives. The callback
// slots live in shared managers, so the destructor has to give them back.
DialogReconnect* DialogReconnect::create()
{
    auto* overlay = new (std::nothrow) DialogReconnect();
    if (overlay && overlay->initItem()) {
        overlay->autorelease();
        return overlay;
    }
    delete overlay;
    return nullptr;
}

bool DialogReconnect::initItem()
{
    if (!Layer::init() || !initModal(VEIL_ALPHA, BackKey::PassThrough)) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    m_label = SceneUtil::label(SceneUtil::str(TEXT_REJOINING), 30);
    // Its bottom edge 3.475 points above the window's centre.
    m_label->setPosition(win.width / 2, win.height / 2 + 3.475f + m_label->getContentSize().height / 2);
    addChild(m_label);
    m_spinner = engine::Sprite::create("comm/wait.png");
    m_spinner->setPosition(win.width / 2, win.height / 2 - 5 - m_spinner->getContentSize().height / 2);
    m_spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(SPIN_SECONDS, 360)));
    addChild(m_spinner);
    // The delay is an action of the overlay itself, which ties it to the node whose `this` the
    // lambda captures.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(SEND_DELAY), engine::CallFunc::create([this] { onSendMsg(); })}));
    return true;
}

DialogReconnect::~DialogReconnect()
{
    if (m_battleListener) GamePresenceManager::getInstance()->removeGotoBattlDelegate(m_battleListener);
    GameFightManager* fight = GameFightManager::getInstance();
    // The slot holds one callback and DialogRestart writes to it too, so it is cleared only when
    // it still points here.
    if (RejoinSteps::isOwnCallback(fight->getReconnectDelegate(), this)) fight->setReconnectDelegate(nullptr);
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    if (RejoinSteps::isOwnCallback(presence->getChoseRoomDelegate(), this)) presence->setChoseRoomDelegate(nullptr);
}

void DialogReconnect::onSendMsg()
{
    // The handlers go in before the request is sent, so that an answer finds them in place.
    GameFightManager::getInstance()->setReconnectDelegate(MakeDelegate(this, &DialogReconnect::onRspReconnect));
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    presence->setChoseRoomDelegate(MakeDelegate(this, &DialogReconnect::onRspChoseRoom));
    // Listeners are appended rather than replaced; without this check a second call would add a
    // second one and lose the pointer to the first.
    if (!m_battleListener) {
        auto* listener = MakeDelegate(this, &DialogReconnect::onRspGotoBattle);
        m_battleListener = listener;
        presence->appendGotoBattleDelegate(listener);
    }
    RejoinSteps::sendRejoin();
}

bool DialogReconnect::onRspReconnect(const qv::rsp_re_connect* rsp)
{
    if (!rsp) return true;
    if (rsp->has_msg() && !rsp->msg().empty()) SceneUtil::toast(rsp->msg());
    GameFightManager::getInstance()->setReconnectDelegate(nullptr);
    if (rsp->result()) return true;
    // sendRejoin had aimed the target id at the battle's server, which a refused player must not
    // keep.
    RejoinSteps::pointBackAtHall();
    GamePresenceManager::getInstance()->setChoseRoomDelegate(nullptr);
    removeFromParent();
    return true;
}

bool DialogReconnect::onRspChoseRoom(const qv::rsp_chose_room&)
{
    GamePresenceManager::getInstance()->setChoseRoomDelegate(nullptr);
    RejoinSteps::openSpriteChoice();
    removeFromParent();
    return true;
}

bool DialogReconnect::onRspGotoBattle(const qv::rsp_goto_battle&)
{
    // Over the lobby only, and never a second battle.
    RejoinSteps::enterOrContinueBattle(false);
    removeFromParent();
    return true;
}
