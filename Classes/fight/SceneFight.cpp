// The battle scene: construction, the per-frame order, touches and the joystick, the battle callbacks,
// the result and the tutorial's exit.
#include "fight/SceneFight.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogCommonResult.h"
#include "Widget/DialogSetting.h"
#include "Widget/PublicMsgNode.h"
#include "Widget/WidgetJoystick.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameFightManager.h"
#include "data/GameUser.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerGuideManager.h"
#include "data/PlayerLocalDataManager.h"
#include "data/QuorGameObjWorldMsg.h"
#include "fight/DialogFightResult.h"
#include "fight/FightConsole.h"
#include "fight/FightEnterLayer.h"
#include "fight/FightGuideHandler.h"
#include "fight/FightGuidePopLayer.h"
#include "fight/FightHandler.h"
#include "fight/FightKeys.h"
#include "fight/FightMap.h"
#include "fight/FightPing.h"
#include "fight/FightTipMgr.h"
#include "fight/FightUtil.h"

#include "msg_fight.pb.h"

namespace {

// Texts of the tutorial's exit button and its question.
constexpr int TEXT_LEAVE_GUIDE = 12;
constexpr int TEXT_LEAVE_GUIDE_OK = 47;
constexpr int TEXT_LEAVE_GUIDE_CANCEL = 53;
constexpr int TEXT_EXIT_GUIDE = 268;

}  // namespace

namespace {

// The one battle layer alive, set in the constructor and cleared in the destructor. It is not an
// owning pointer.
SceneFight* s_live = nullptr;

}  // namespace

// Wraps the layer in a scene of its own. Nothing is pushed here, and a failed layer gives null
// before any scene is made.
engine::Scene* SceneFight::createScene(bool guide)
{
    SceneFight* layer = create(guide);
    if (!layer) return nullptr;
    engine::Scene* scene = engine::Scene::create();
    scene->setTag(TAG_SCENE_FIGHT);
    scene->addChild(layer, 0, TAG_SCENE_MAIN_LAYER);
    return scene;
}

SceneFight* SceneFight::enterBattle(bool guide)
{
    // A second request while a battle is alive returns that battle instead of pushing another
    // scene on top of it.
    if (s_live) return s_live;
    engine::Scene* scene = createScene(guide);
    if (!scene) return nullptr;
    engine::Director::getInstance()->pushScene(scene);
    // The constructor has set s_live during createScene, so this is the layer just pushed.
    return s_live;
}

SceneFight* SceneFight::getLive()
{
    return s_live;
}

SceneFight* SceneFight::create(bool guide)
{
    auto* layer = new (std::nothrow) SceneFight();
    // If the first stage fails, the delete below runs the destructor, which also clears s_live.
    if (layer && layer->initItem(guide)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

SceneFight::SceneFight()
{
    // Set before initItem, so the battle already counts as live while it is loading.
    s_live = this;
}

SceneFight::~SceneFight()
{
    // The check keeps a dying layer from clearing the pointer of a newer one.
    if (s_live == this) s_live = nullptr;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile("res/fight_res.plist");
    frames->removeSpriteFramesFromFile("res/skill_res.plist");
    unscheduleUpdate();
    // The hasInstance test avoids creating the manager anew during shutdown just to clear it. The
    // delegates are bound to this object, so they must be dropped before it is gone.
    if (GameFightManager::hasInstance()) {
        GameFightManager* fight = GameFightManager::getInstance();
        fight->setFightResultDelegate(nullptr);
        fight->setFightRankDelegate(nullptr);
        fight->setFightTipDelegate(nullptr);
        fight->setReviseTimeDelegate(nullptr);
    }
    // Empty when the layer dies before init has run, because the chat callback is only registered
    // there.
    if (worldChatCallback && PlayerChatManager::hasInstance())
        PlayerChatManager::getInstance()->removeWorldDelegate(worldChatCallback);
    // At shutdown the hub may already be gone; nothing is sent any more then.
    if (GameManager* hub = GameManager::peekInstance()) {
        GameUser* user = hub->getGameUser();
        // Points the user's target server back at the hall once the battle is left.
        user->targetServerId = user->hallServerId;
    }
    // Frees the tips still waiting. The tip layers are children of this node and go with it.
    delete tipManager;
    if (guide && PlayerGuideManager::hasInstance()) {
        PlayerGuideManager::getInstance()->onQuorFirstGameDelagete();
        PlayerGuideManager::getInstance()->setIsGuiding(false);
    }
}

// First of two build stages: it puts up only the loading layer and hands it init as the callback
// that builds the rest. The result delegate is set already here, because a result may arrive
// before loading ends.
bool SceneFight::initItem(bool isGuide)
{
    if (!engine::Layer::init()) return false;
    guide = isGuide;
    GameFightManager* fight = GameFightManager::getInstance();
    // Both values are written on every entry, so a normal battle also clears the flag a tutorial
    // left behind.
    fight->tutorialBattle = guide;
    loading = FightEnterLayer::create(MakeDelegate(this, &SceneFight::init));
    if (!loading) return false;
    loading->setPosition(0, 0);
    addChild(loading, Z_LOADING);
    fight->setFightResultDelegate(MakeDelegate(this, &SceneFight::onRspFightResult));
    return true;
}

// Second stage, run by the loading layer's callback. The controller is made before the console
// that takes it, and updates and the remaining delegates start only once these parts exist.
bool SceneFight::init(void*)
{
    // From now on onRspFightResult places its dialog at the normal result depth instead of above
    // the loading layer.
    loading = nullptr;
    PlayerLocalDataManager::getInstance()->clearPropShow();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setContentSize(win);
    refreshKDA(nullptr);

    // Everything later talks to the controller through one pointer; code that needs the tutorial's
    // own methods casts it back. A failed creation leaves it null, hence the checks in the rest of
    // the class.
    controller = guide ? FightGuideHandler::create(this) : FightHandler::create(this);
    if (controller) {
        controller->setPosition(0, 0);
        addChild(controller, Z_CONTROLLER);
    }
    initScore();
    initRanking();
    initJoystick();

    console = FightConsole::create(controller);
    if (console) {
        console->setPosition(0, 0);
        addChild(console);
        // The link goes both ways: the console received the controller at creation, and the
        // controller learns of the console here.
        if (controller) controller->setConsole(console);
    }
    if (FightKeys::isEnabled())
        if (FightKeys* keys = FightKeys::create(this)) addChild(keys);

    auto* listener = engine::EventListenerTouchAllAtOnce::create();
    listener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event*) { onTouchesBegan(t); };
    listener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event*) { onTouchesMoved(t); };
    listener->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event*) { onTouchesEnded(t); };
    // A cancelled touch is handled as a lifted finger. Otherwise the joystick would keep tracking
    // a touch that never ends and refuse every new one.
    listener->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event*) { onTouchesEnded(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Until this call update does not run, so no frame reaches the battle while it is loading.
    scheduleUpdate();

    GameFightManager* fight = GameFightManager::getInstance();
    fight->setFightRankDelegate(MakeDelegate(this, &SceneFight::onRspFightRank));
    fight->setFightTipDelegate(MakeDelegate(this, &SceneFight::onRspFightTip));
    fight->setReviseTimeDelegate(MakeDelegate(this, &SceneFight::onRspReviseTime));
    // Kept in a member because the destructor needs the same delegate to remove it from the chat
    // manager.
    worldChatCallback = MakeDelegate(this, &SceneFight::onRspWorldChat);
    PlayerChatManager::getInstance()->appendWorldDelegate(worldChatCallback);

    if (guide) initGuideExit();

    engine::Node* props = engine::Node::create();
    props->setContentSize(win);
    props->setPosition(0, 0);
    addChild(props, Z_HUD, TAG_PROP_CONTAINER);

    ticker = PublicMsgNode::create();
    if (ticker) addChild(ticker, Z_TICKER);
    // The result came during loading: the battle just built under its dialog stops at once.
    if (resultShown) stopBattle();
    return true;
}

void SceneFight::initJoystick()
{
    joystick = WidgetJoystick::create("fight_jsbg.png", 110, "fight_jshandler.png", 45);
    if (!joystick) return;
    // The home position is computed from the joystick's background size, so the joystick must be
    // assigned first.
    joystick->setPosition(getJoystickHome());
    joystick->moveTarget = this;
    // The handler is stored as a pointer to a member of a base type, which is why it needs the
    // cast and the separate moveTarget.
    joystick->moveHandler = static_cast<WidgetJoystick::MoveHandler>(&SceneFight::onJoystickMove);
    joystick->endCallback = [this](WidgetJoystick* sender) { onJoystickMoveEnd(sender); };
    addChild(joystick);
}

// Half the background plus 50 points on each axis: a background 220 wide gives x 160. Without a
// joystick it returns a default point.
engine::Vec2 SceneFight::getJoystickHome() const
{
    if (!joystick) return engine::Vec2();
    const engine::Size bg = joystick->getBgSize();
    return engine::Vec2(bg.width / 2 + 50, bg.height / 2 + 50);
}

void SceneFight::initGuideExit()
{
    const engine::Size win = getContentSize();
    engine::MenuItemLabel* exit =
        engine::MenuItemLabel::create(FightUtil::label(FightUtil::str(TEXT_EXIT_GUIDE), 28),
                                      [this](engine::Ref* sender) { onClickExitGuide(sender); });
    // Half the label's height below the top, so its upper edge touches the screen's edge.
    exit->setPosition(win.width / 2, win.height - exit->getContentSize().height / 2);
    engine::Menu* menu = engine::Menu::createWithItem(exit);
    menu->setContentSize(win);
    menu->setPosition(0, 0);
    addChild(menu);
    // The tutorial's first step starts here, late in init, when controller, console and joystick
    // have been set up.
    if (auto* tutorial = dynamic_cast<FightGuideHandler*>(controller)) {
        tutorial->nextStep();
        tutorial->onReqRank(0, false);
    }
}

// The fight manager goes first, so the controller, the console and the tips work on what it has
// just updated. The parts may be missing, for instance the tip manager before the first tip.
void SceneFight::update(float dt)
{
    GameFightManager::getInstance()->update(dt);
    if (controller) controller->update(dt);
    if (console) console->updateConsole(dt);
    if (tipManager) tipManager->update(dt);
}

// Resets the running battle in place for a rejoin, without rebuilding the scene. A tutorial
// refuses and returns false with nothing changed.
bool SceneFight::reinit()
{
    if (guide) return false;
    if (FightMap* map = FightMap::getInstance()) map->reinit();
    // What the battle before held on to (its effects, a press in progress) is gone with its data.
    if (controller) controller->resetForRejoin();
    if (console) console->resetForRejoin();
    return true;
}

// --- Touches and the joystick ------------------------------------------------------------------------

void SceneFight::onTouchesBegan(const std::vector<engine::Touch*>& touches)
{
    // While one finger steers, further ones are ignored here. Of several touches that begin
    // together only the first is considered.
    if (!joystick || joystick->getTrackedTouch() || touches.empty()) return;
    engine::Touch* first = touches.front();
    const engine::Vec2 at = first->getLocation();
    // Only the left half starts the joystick: on a layer 960 wide x 479 does and 480 does not.
    if (at.x >= getContentSize().width / 2) return;
    joystick->setVisible(true);
    // The joystick moves under the finger before it sees the touch, so the press begins at its
    // centre and not as a push to one side.
    joystick->setPosition(at);
    joystick->onTouchBegan(first, nullptr);
}

void SceneFight::onTouchesMoved(const std::vector<engine::Touch*>& touches)
{
    if (!joystick || !joystick->isVisible()) return;
    // Other fingers may be moving too, for example on the skill buttons; only the tracked one may
    // turn the joystick.
    for (engine::Touch* touch : touches)
        if (joystick->getTrackedTouch() == touch) joystick->onTouchMoved(touch, nullptr);
}

void SceneFight::onTouchesEnded(const std::vector<engine::Touch*>& touches)
{
    if (!joystick || !joystick->isVisible()) return;
    for (engine::Touch* touch : touches) {
        if (joystick->getTrackedTouch() != touch) continue;
        // The joystick finishes the touch first and is then moved back from where the finger had
        // placed it to its home.
        joystick->onTouchEnded(touch, nullptr);
        joystick->setPosition(getJoystickHome());
    }
}

// Called by the joystick through moveHandler; it only passes the values on to the controller.
void SceneFight::onJoystickMove(float dt, float x, float y)
{
    if (controller) controller->onPlayerMove(dt, x, y);
}

void SceneFight::onJoystickMoveEnd(WidgetJoystick*)
{
    if (controller) controller->onPlayerStop();
}

// --- Callbacks ----------------------------------------------------------------------------------------

bool SceneFight::onRspFightTip(const qv::rsp_fight_tip& msg)
{
    // Made on the first tip. The tip delegate is registered in init, so the new layers are added
    // to a battle that has been built.
    if (!tipManager) tipManager = new FightTipMgr(this);
    tipManager->addFightTip(msg);
    return true;
}

bool SceneFight::onRspReviseTime(const qv::rsp_revise_time& push)
{
    if (controller) controller->onRspReviseTime(push);
    // Set after the controller has handled the push, so the controller still finds the previous
    // battleTime while it does so.
    GameFightManager::getInstance()->battleTime = push.synchtime();
    return true;
}

bool SceneFight::onRspWorldChat(void* line)
{
    auto* msg = static_cast<QuorGameObjWorldMsg*>(line);
    // Only lines of type 2 reach the ticker. The callback returns true for the others as well.
    if (msg && msg->type == 2 && ticker) ticker->appendMsg(msg);
    return true;
}

bool SceneFight::onRspFightResult(const qv::rsp_fight_result&)
{
    // Keeps a repeated result from stacking a second dialog on the first.
    if (resultShown) {
        engine::log("battle: a second result is ignored; the result dialog is already open");
        return true;
    }
    // init reads this flag at its end, which is how a result received during loading still stops
    // the battle built afterwards.
    resultShown = true;
    // A result can come while the loading screen still runs: what isn't built yet is stopped by init.
    stopBattle();
    // While loading is set, the dialog goes one step above the loading layer, which would
    // otherwise cover it.
    if (DialogFightResult* result = DialogFightResult::create()) addChild(result, loading ? Z_LOADING + 1 : Z_RESULT);
    return true;
}

// May run twice for one battle, first from the result callback during loading and again from init.
// Each part is checked for null because on the first of these runs little of it exists.
void SceneFight::stopBattle()
{
    if (FightMap* map = FightMap::getInstance()) map->stopAllMembers();
    if (joystick && joystick->isVisible()) {
        // The tracked touch is ended by hand before hiding, since onTouchesEnded ignores a hidden
        // joystick and would leave the touch tracked.
        if (engine::Touch* touch = joystick->getTrackedTouch()) joystick->onTouchEnded(touch, nullptr);
        joystick->setVisible(false);
    }
    if (ping) ping->unActive();
    // A finger (or key) still holding a skill button must not use the skill when it lifts: the
    // battle is over, and the buttons take no touch any more.
    if (console) getEventDispatcher()->removeEventListenersForTarget(console, true);
}

// --- Settings, tutorial exit and pop-ups ---------------------------------------------------------------

void SceneFight::onMenuCallback(engine::Node* sender)
{
    if (!sender) return;
    // The tag tells which button was pressed; a sender with any other tag does nothing.
    if (sender->getTag() == TAG_SETTINGS) {
        // Above the HUD, the tips and the revive cover, like every dialog of the battle.
        if (DialogSetting* settings = DialogSetting::create()) addChild(settings, Z_DIALOG);
    } else if (sender->getTag() == TAG_DAY_NIGHT) {
        if (controller) controller->switchClipNode();
    }
}

// Only asks the question. The scene is left in onClickSureToExitGame, which the box calls with the
// answer.
void SceneFight::onClickExitGuide(engine::Ref*)
{
    engine::Label* cancel = FightUtil::label(FightUtil::str(TEXT_LEAVE_GUIDE_CANCEL), 28);
    cancel->setTextColor(engine::Color4B(21, 117, 0, 255));
    cancel->enableShadow(engine::Color4B(255, 255, 255, 255), engine::Size(2, -2));
    engine::Label* ok = FightUtil::label(FightUtil::str(TEXT_LEAVE_GUIDE_OK), 28);
    ok->setTextColor(engine::Color4B(198, 96, 0, 255));
    ok->enableShadow(engine::Color4B(255, 255, 255, 255), engine::Size(2, -2));
    DialogCommon* box = DialogCommon::create("comm_img_1.png", cancel, "comm_img_2.png", ok,
                                             FightUtil::str(TEXT_LEAVE_GUIDE), engine::Size(480, 430), nullptr);
    // The delegate is set on the finished box, so a failed creation ends here and the tutorial
    // simply goes on.
    if (!box) return;
    box->delegate = MakeDelegate(this, &SceneFight::onClickSureToExitGame);
    addChild(box, Z_RESULT);
}

// Gets the dialog's answer as an untyped pointer. Only button 1 leaves; a null result or another
// button keeps the tutorial running.
bool SceneFight::onClickSureToExitGame(void* arg)
{
    const auto* result = static_cast<const DialogCommonResult*>(arg);
    // A second confirmation (a double tap) must not pop the lobby too.
    if (result && result->button == 1 && !exitingGuide) {
        // Set before the pop and not reset, as this layer is on its way out.
        exitingGuide = true;
        engine::Director::getInstance()->popScene();
    }
    return true;
}

// Does nothing outside the tutorial. The pop-up's callback leads to nextStep, so the tutorial
// moves on when the pop-up reports back.
void SceneFight::showGuidePop(int index)
{
    if (!guide) return;
    if (FightGuidePopLayer* pop =
            FightGuidePopLayer::create(index, MakeDelegate(this, &SceneFight::onGuidePopcallback)))
        addChild(pop, Z_GUIDE_POP);
}

bool SceneFight::onGuidePopcallback(void*)
{
    // The cast yields null for a missing or ordinary controller, and the call is then skipped.
    if (auto* tutorial = dynamic_cast<FightGuideHandler*>(controller)) tutorial->nextStep();
    return true;
}
