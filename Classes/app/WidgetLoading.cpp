// Hall entry: game connection, presence, the 19 ordered loads behind the bar, the hall request and the
// switch to the lobby.
#include "app/WidgetLoading.h"

#include "engine/Log.h"
#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Director.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/Sprite.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogWaiting.h"
#include "app/GameFlowLinks.h"
#include "core/CommStr.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameHeartBeat.h"
#include "core/GameManager.h"
#include "core/GameUpdateTime.h"
#include "data/GameUser.h"
#include "msg_quorhall.pb.h"
#include "net/GameSocketNotifyParam.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

WidgetLoading::~WidgetLoading()
{
    delete m_progressDelegate;
    // Replies can still be pending when the widget dies. Taking back the delegates made on this
    // object keeps a late answer from calling into freed memory.
    GameFlowLinks::dropCallbacksOf(this);
}

WidgetLoading* WidgetLoading::create()
{
    return engine::createAutoreleased<WidgetLoading>();
}

bool WidgetLoading::init()
{
    if (!engine::Layer::init()) return false;
    scheduleUpdate();
    GameFlowLinks::resetHallEntryManagers();
    return true;
}

void WidgetLoading::setDelegate(GameDelegateBase* delegate)
{
    // Setting the delegate already held has to do nothing: without this check it would be deleted
    // and then stored as a dangling pointer.
    if (delegate == m_progressDelegate) return;
    delete m_progressDelegate;
    m_progressDelegate = delegate;
}

float WidgetLoading::getBarPercentage() const
{
    auto* bar = static_cast<engine::ProgressTimer*>(getChildByTag(TAG_BAR));
    return bar ? bar->getPercentage() : 0.0f;
}

int WidgetLoading::progressMark() const
{
    // Packs the state into one number, the two flags in the low bits and the step above them:
    // connected, in the hall and at step 3 gives 1 + 2 + 12 = 15. No two states share a mark, so
    // keepWaiting can spot progress by a plain comparison.
    return (m_connected ? 1 : 0) + (m_inHall ? 2 : 0) + 4 * m_step;
}

bool WidgetLoading::keepWaiting(float dt)
{
    if (m_givenUp) return false;
    const int mark = progressMark();
    // Each change of the mark restarts the clock, so the limit applies to one wait at a time: 19
    // loads of 15 seconds each would still get through.
    if (mark != m_seenProgress) {
        m_seenProgress = mark;
        m_waited = 0.0f;
        return true;
    }
    // The bar's own animation is not a wait for the server.
    if (m_animating && !m_hallRequested) return true;
    m_waited += dt;
    if (m_waited < WAIT_LIMIT) return true;
    // Stays set for the life of the widget: later frames return false at the top, and onRspHall
    // ignores a reply that comes after the box.
    m_givenUp = true;
    engine::log("hall entry: no answer for %.0f seconds (step %d); giving up", WAIT_LIMIT, m_step);
    DialogWaiting::hide();
    createServerdown();
    return false;
}

void WidgetLoading::update(float dt)
{
    // The first frame skips the clock, since nothing has been asked for yet. The check of
    // m_hallRequested comes after keepWaiting, so the wait for the hall reply is still timed while
    // the bar and the loads stand still.
    if (!m_firstFrame && !keepWaiting(dt)) return;
    if (m_hallRequested) return;
    if (m_firstFrame) {
        m_firstFrame = false;
        DialogWaiting* waiting = DialogWaiting::getInstance(nullptr, true);
        if (waiting->getParent() != this) {
            if (waiting->getParent()) waiting->removeFromParentAndCleanup(true);
            addChild(waiting, DialogWaiting::WAITING_Z);
            // Hall entry waits for many answers in a row: the loading widget, not one deadline for all of
            // them, decides when it has waited too long.
            DialogWaiting::showUntilAnswered();
        }
        GameUser* user = GameManager::getInstance()->getGameUser();
        const QuorGameObjEnterServer* server = user->getEnterserverById(user->selectedServerId);
        if (!server) {
            engine::log("no enter server with id %d in the login reply", user->selectedServerId);
            DialogWaiting::hide();
            createServerdown();
            return;
        }
        GameManager::getInstance()->connectGameServer(server->enterip.c_str(), server->enterport,
                                                      MakeDelegate(this, &WidgetLoading::onConnectGameBack));
        return;
    }
    // Both flags come from replies: onConnectGameBack sets the first and sends the presence
    // request whose reply sets the second. Until then no load starts and the bar stays at 0.
    if (!m_connected || !m_inHall) return;

    float current = getBarPercentage();
    auto* percent = static_cast<engine::Label*>(getChildByTag(TAG_PERCENT));
    // The text only changes with the whole percentage, so it is rebuilt only then.
    if (percent && static_cast<int>(current) != m_shownPercent) {
        m_shownPercent = static_cast<int>(current);
        char text[256];
        std::snprintf(text, sizeof(text), "%s %d%%", SceneUtil::str(259), static_cast<int>(current));
        percent->setString(text);
    }
    // The delegate gets the address of a local, valid just for this call; one that needs the value
    // later has to copy it.
    if (m_progressDelegate) m_progressDelegate->Invoke(&current);

    // Step 7 of 20 gives 35. The step is raised at the end of update, so the bar aims at a new
    // step one frame later.
    m_targetPercent = static_cast<int>(m_step * 100.0 / m_stepCount);
    if (m_targetPercent > m_maxPercent) m_targetPercent = m_maxPercent;
    auto* bar = static_cast<engine::ProgressTimer*>(getChildByTag(TAG_BAR));
    // One animation runs at a time. Steps that finish meanwhile only move the target, and the next
    // animation covers the whole gap at 50 percent a second: from 5 to 20 takes 0.3 seconds.
    if (bar && static_cast<float>(m_targetPercent) != current && !m_animating) {
        bar->stopAllActions();
        float seconds = std::fabs(m_targetPercent - current) / 50.0f;
        bar->runAction(
            engine::Sequence::create({engine::ProgressTo::create(seconds, static_cast<float>(m_targetPercent)),
                                      engine::CallFunc::create([this] { onProgressCallback(); })}));
        m_animating = true;
    }

    // Step n waits for load n - 1 and starts load n; the bar's last step only waits.
    int loadCount = 0;
    const GameFlowLinks::HallEntryLoad* loads = GameFlowLinks::hallEntryLoads(&loadCount);
    // At most one step is taken a frame, and the bar fills only if the step count is one more than
    // the number of loads. With 19 loads, step 19 waits for loads[18] and moves on to 20, which is
    // 100 percent; with 18 loads m_step would stop at 19 and the bar at 95.
    if (m_step < m_stepCount && (m_step == 0 || (m_step <= loadCount && loads[m_step - 1].isDone()))) {
        if (m_step < loadCount) loads[m_step].start();
        ++m_step;
    }
}

bool WidgetLoading::onConnectGameBack(void* event)
{
    auto* param = static_cast<GameSocketNotifyParam*>(event);
    if (!param) return true;
    DialogWaiting::hide();
    if (param->event == GAME_CONNECT_SUCCESS) {
        // The bar and its labels are in place before m_connected is set, as update looks them up
        // by tag once the hall is entered.
        createLoading();
        // The lobby's sheets decode while the loads run, so switching to the lobby does not stall.
        SceneMain::preloadSheets();
        m_connected = true;
        GameFlowLinks::presenceHall(true, MakeDelegate(this, &WidgetLoading::onRspPresenceHall));
        return true;
    }
    engine::log(param->event == GAME_CONNECT_CLOSE ? "GameSocketNotifyParam::GAME_CONNECT_CLOSE"
                                                   : "GameSocketNotifyParam::GAME_CONNECT_FAILURE");
    return true;
}

bool WidgetLoading::onRspPresenceHall(const qv::rsp_presence_hall& rsp)
{
    if (rsp.result()) {
        m_inHall = true;
        if (GameHeartBeat* beat = GameManager::getInstance()->heartBeat) beat->activate();
    } else {
        DialogWaiting::hide();
    }
    return true;
}

void WidgetLoading::onProgressCallback()
{
    // Runs at the end of each bar animation. Clearing the flag lets update start the next one; at
    // 95, say, that is all that happens. Only a full bar asks for the hall, and m_hallRequested
    // keeps it to one request.
    m_animating = false;
    if (getBarPercentage() >= 100.0f && !m_hallRequested) {
        // The update goes on only to time the hall reply.
        m_hallRequested = true;
        m_waited = 0.0f;
        GameFlowLinks::requestHall(MakeDelegate(this, &WidgetLoading::onRspHall));
    }
}

bool WidgetLoading::onRspHall(const qv::rsp_hall&)
{
    if (m_givenUp) return true;
    // The clock stops before the work below, and the scene change comes last since this widget
    // belongs to the scene being replaced.
    unscheduleUpdate();
    GameUpdateTime::getInstance()->write();
    GameFlowLinks::preloadParticles(true);
    if (engine::Scene* lobby = SceneMain::createScene()) engine::Director::getInstance()->replaceScene(lobby);
    return true;
}

void WidgetLoading::createLoading()
{
    if (getChildByTag(TAG_BAR)) return;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* background = SceneUtil::frameSprite("login_probg.png");
    background->setPosition(win.width / 2, win.height / 2 - 60);
    addChild(background);
    engine::Vec2 at = background->getPosition();
    float bh = background->getContentSize().height;

    engine::ProgressTimer* bar = engine::ProgressTimer::create(SceneUtil::frameSprite("login_pro.png"));
    bar->setType(engine::ProgressTimer::Type::BAR);
    bar->setBarChangeRate(engine::Vec2(1, 0));
    bar->setMidpoint(engine::Vec2(0, 0));
    bar->setPercentage(0);
    bar->setPosition(at);
    addChild(bar, 1, TAG_BAR);

    const engine::Color4B outline(10, 35, 72, 255);
    engine::Label* percent = SceneUtil::label(std::string(SceneUtil::str(259)) + " 0%", 30);
    percent->setAnchorPoint(engine::Vec2(0.5f, 1));
    percent->setTextColor(engine::Color4B(255, 255, 255, 255));
    percent->enableOutline(outline, 2);
    percent->setPosition(at.x, at.y - bh / 2 - 15);
    addChild(percent, 1, TAG_PERCENT);

    int tips = CommStr::getCommStr()->getStrCount(3);
    engine::Label* tip = SceneUtil::label(tips > 0 ? SceneUtil::str(std::rand() % tips, 3) : "", 30);
    tip->setAnchorPoint(engine::Vec2(0.5f, 0));
    tip->setTextColor(engine::Color4B(121, 214, 255, 255));
    tip->enableOutline(outline, 2);
    tip->setPosition(at.x, at.y + bh / 2 + 20);
    addChild(tip, 1, TAG_TIP);
    if (GameComm::isApply()) {
        tip->setVisible(false);
        return;
    }
    tip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.0f), engine::CallFunc::create([this] { onChangeTip(); })}));
}

void WidgetLoading::createServerdown()
{
    // Nowhere to go from here: the quit box, as when the game server is down.
    if (getChildByTag(TAG_SERVER_DOWN)) return;
    engine::Label* ok = SceneUtil::buttonLabel(SceneUtil::str(47), 28, engine::Color4B(198, 96, 0, 255));
    DialogCommon* box = DialogCommon::create(nullptr, nullptr, "comm_img_2.png", ok, SceneUtil::str(55),
                                             engine::Size(500, 350), engine::Node::create());
    if (!box) return;
    box->delegate = MakeDelegate(this, &WidgetLoading::onServerOver);
    // Above the bar by its local order: a global order would put the box's own touch listener ahead of
    // its button, which could then never be pressed.
    addChild(box, 50000, TAG_SERVER_DOWN);
}

bool WidgetLoading::onServerOver(void*)
{
    GameComm::exitApp();
    return true;
}

void WidgetLoading::onChangeTip()
{
    auto* tip = static_cast<engine::Label*>(getChildByTag(TAG_TIP));
    if (!tip) return;
    int tips = CommStr::getCommStr()->getStrCount(3);
    if (tips > 0) tip->setString(SceneUtil::str(std::rand() % tips, 3));
    // Each call books just the next one, three seconds on, so the tips change for as long as the
    // label lives. The action runs on the label, a child of the widget it captures.
    tip->runAction(engine::Sequence::create(
        {engine::DelayTime::create(3.0f), engine::CallFunc::create([this] { onChangeTip(); })}));
}
