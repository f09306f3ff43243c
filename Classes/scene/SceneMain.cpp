// The lobby: layout, buttons, the badge, the world-chat strip, level locks, creation and teardown.
#include "scene/SceneMain.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "Widget/DialogWaiting.h"
#include "Widget/PublicMsgNode.h"
#include "Widget/WidgetRichText.h"
#include "app/GameApplication.h"
#include "app/GameFlowLinks.h"
#include "core/ChargeHelperAndroid.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/PlayerChargeManager.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerCommManager.h"
#include "data/PlayerGuideManager.h"
#include "data/PlayerInviteManager.h"
#include "data/PlayerSevenDayManager.h"
#include "data/QuorGameObjModel.h"
#include "data/QuorGameObjUser.h"
#include "data/QuorGameObjWorldMsg.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/match/DialogMatchGame.h"
#include "fight/SceneFight.h"
#include "msg_presentgame.pb.h"
#include "obj_user.pb.h"
#include "scene/HeadItem.h"
#include "scene/SceneUtil.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// Each row pairs a mode button's tag with the mode id that createLevelTTF looks up in
// GameHallManager. BTN_MODEL_CHOSE has no row, so createLevelMode leaves it alone although it has
// a disabled picture.
constexpr int kModeButtons[3][2] = {{BTN_TEAM_61, 61}, {BTN_TEAM_51, 51}, {BTN_MATCH_41, 41}};
// The lock label hangs on its button under this name, which is how the next createLevelTTF call
// finds and removes it.
constexpr const char* kLevelLockName = "LV";

}  // namespace

SceneMain::SceneMain()
{
    // Both registrations happen before init runs, so code called while the lobby is still being
    // built can already reach this layer through the application or the lobby link.
    if (GameApplication* app = GameApplication::getApp()) app->setMainLayer(this);
    GameLobbyLink::registerLobby(this);
}

engine::Node* SceneMain::getDialogLayer() const
{
    // Null until initItem has built the layer, so a caller that may run earlier has to check, as
    // onRspMatch does.
    return m_dialogLayer;
}

SceneMain::~SceneMain()
{
    // The managers are singletons and can outlive this layer, so a delegate left behind would call
    // into a destroyed object. These pointers stay null until their delegate is handed to a
    // manager, which lets a layer whose set-up stopped halfway be torn down as well.
    if (m_worldListener) PlayerChatManager::getInstance()->removeWorldDelegate(m_worldListener);
    if (m_profileListener) GameHallManager::getInstance()->removeObjUserDelegate(m_profileListener);
    if (m_chargeListener) PlayerChargeManager::getInstance()->removeMyChargeDelegate(m_chargeListener);
    if (m_sevenListener) PlayerSevenDayManager::getInstance()->removeMySevenDelegate(m_sevenListener);
    if (m_battleListener) GamePresenceManager::getInstance()->removeGotoBattlDelegate(m_battleListener);
    // The match callback sits in a single slot rather than a list, so it is taken back by writing
    // null. The flag makes sure that a layer that never filled the slot does not empty it.
    if (m_matchListening) GamePresenceManager::getInstance()->setMatchGameDelegate(nullptr);
    removeListeners();
    if (PlayerCommManager::hasInstance()) PlayerCommManager::getInstance()->setSocketCloseDelegate(nullptr);
    GameFlowLinks::dropCallbacksOf(this);
    GameFlowLinks::presenceHall(false, nullptr);
    // The data goes after the listeners and callbacks above have been taken back, so that emptying
    // the managers does not reach a half-destroyed lobby.
    GameFlowLinks::clearAllData();
    // Gives back the reference createWorldMsgItem took on each line. A line still shown in a table
    // cell lives on through its parent until the table itself goes.
    for (engine::Node* item : m_chatItems) item->release();
    if (m_dialogLayer) m_dialogLayer->release();
    if (m_lobbyMenu) m_lobbyMenu->release();
    // If a new lobby was constructed before this one is destroyed, the main layer is already the
    // new one and must not be cleared here.
    if (GameApplication* app = GameApplication::getApp())
        if (app->getMainLayer() == this) app->setMainLayer(nullptr);
}

bool SceneMain::onRspGotoBattle(const qv::rsp_goto_battle&)
{
    // Under a running battle (a rejoin after a reconnect) the battle continues instead.
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // The lobby is recognised by the tag createScene puts on the wrapping scene. Any other scene
    // pushed on top fails this test, and the notice is then only acknowledged.
    if (!running || running->getTag() != TAG_SCENE) return true;
    SceneFight::enterBattle(false);
    return true;
}

engine::Scene* SceneMain::createScene()
{
    return SceneUtil::wrapInScene(create(), TAG_SCENE);
}

SceneMain* SceneMain::create()
{
    return engine::createAutoreleased<SceneMain>();
}

namespace {

// Every lobby button, in the order they join the lobby menu. Placement is by block (placeTopRight,
// placeModeButtons, placeChargeColumn, placeRow); a caption sits inside its button.
struct LobbyButton {
    int tag;
    const char* frame;
    const char* disabledFrame;  // the look of a locked mode, or null
    const char* caption;        // or null
    // Applied with setScale, which leaves getContentSize unchanged. A button with a scale other
    // than 1 therefore has to be measured by its bounding box, as placeChargeColumn does.
    float scale;
    bool fromFile;  // a picture file rather than a sheet frame
    // Order within the menu. The seven-day picture reaches 15 points up into the button above it,
    // and -1 draws it behind that button.
    int z;
};

// A row here only creates the button and gives it its tag. Its position comes from one of the
// place methods, so a new row needs an entry there or in kBottomRow or kRightColumn too.
const LobbyButton kButtons[] = {
    {BTN_SETTINGS, "main_btn_set.png", nullptr, nullptr, 1, false, 0},
    {BTN_MAIL, "main_img_40.png", nullptr, nullptr, 1, false, 0},
    {BTN_TEAM_61, "main_img_34.png", "main_img_34_un.png", nullptr, 1, false, 0},
    {BTN_TEAM_51, "main_img_35.png", "main_img_35_un.png", nullptr, 1, false, 0},
    {BTN_MATCH_41, "main_img_67.png", "main_img_67_un.png", nullptr, 1, false, 0},
    {BTN_MODEL_CHOSE, "main_img_66.png", "main_img_66_un.png", nullptr, 1, false, 0},
    {BTN_CHARGE, "main_btn_charge.png", nullptr, nullptr, 0.7f, false, 0},
    {BTN_FIRST_CHARGE, "main_btn_firstcharge.png", nullptr, nullptr, 0.8f, false, 0},
    {BTN_SEVEN_DAY, "other/main_btn_seven.png", nullptr, nullptr, 1, true, -1},
    {BTN_RANK, "main_img_41.png", nullptr, "main_img_42.png", 1, false, 0},
    {BTN_TASK, "main_img_47.png", nullptr, "main_img_65.png", 1, false, 0},
    {BTN_SHOP, "main_img_45.png", nullptr, "main_img_46.png", 1, false, 0},
    {BTN_UPSTAR, "main_img_72.png", nullptr, "main_img_73.png", 1, false, 0},
    {BTN_FRIEND, "main_img_49.png", nullptr, "main_img_50.png", 1, false, 0},
    {BTN_CHECK_IN, "main_checkin.png", nullptr, nullptr, 1, false, 0},
    {BTN_CDKEY, "main_btn_cdkey.png", nullptr, nullptr, 1, false, 0},
    {BTN_HELP, "main_btn_help.png", nullptr, nullptr, 1, false, 0},
    {BTN_SHARE, "main_btn_share.png", nullptr, nullptr, 1, false, 0},
};

// The bottom row, left to right from x 515, 25 points apart; the right column under the mail button,
// 15 points apart.
const int kBottomRow[] = {BTN_RANK, BTN_TASK, BTN_SHOP, BTN_UPSTAR, BTN_FRIEND};
const int kRightColumn[] = {BTN_CHECK_IN, BTN_CDKEY, BTN_HELP, BTN_SHARE};

}  // namespace

// Works once initItem has created m_lobbyMenu and buildButtons has filled it; the place methods
// rely on that order and use the result unchecked. The cast holds because buildButtons gives these
// tags to menu items.
engine::MenuItem* SceneMain::button(int tag) const
{
    // The first of that tag: the buttons join the menu before the currency strip, whose diamond "+"
    // also carries BTN_CHARGE.
    return static_cast<engine::MenuItem*>(m_lobbyMenu->getChildByTag(tag));
}

namespace {

// One list for both the background and the immediate load, so a sheet added here is covered by
// both.
const char* const kLobbySheets[] = {"res/main_res", "res/icon_res", "res/role_res"};
constexpr const char* kLobbyBackground = "res/main_bg1.jpg";

}  // namespace

void SceneMain::preloadSheets()
{
    for (const char* sheet : kLobbySheets) GameFlowLinks::addKeptSheetAsync(sheet);
    // The background is a single picture: cached once decoded, so the lobby's sprite finds it.
    engine::TextureCache::getInstance()->addImageAsync(kLobbyBackground, nullptr);
}

void SceneMain::loadSheets()
{
    for (const char* sheet : kLobbySheets) GameFlowLinks::addKeptSheet(sheet);
}

void SceneMain::buildButtons()
{
    auto onTap = [this](engine::Node* sender) { onMenuCallback(sender); };
    for (const LobbyButton& b : kButtons) {
        engine::MenuItem* item =
            b.fromFile ? SceneUtil::scaleButtonFile(b.frame, onTap)
                       : SceneUtil::scaleButton(b.frame, onTap, nullptr, b.disabledFrame ? b.disabledFrame : "");
        // The tag has two uses: button() finds the item by it, and onMenuCallback passes it to
        // LobbyScreenTable::open to choose the screen.
        item->setTag(b.tag);
        item->setScale(b.scale);
        if (b.caption) {
            engine::Sprite* caption = SceneUtil::frameSprite(b.caption);
            // Centred across the button with its lower edge 8 points above the button's: a caption
            // 24 high gets y = 12 + 8 = 20. Being a child, it follows the button's scale and
            // position.
            caption->setPosition(item->getContentSize().width / 2, caption->getContentSize().height / 2 + 8);
            item->addChild(caption, 2);
        }
        m_lobbyMenu->addChild(item, b.z);
    }
}

void SceneMain::placeTopRight(const engine::Size& win)
{
    engine::MenuItem* settings = button(BTN_SETTINGS);
    const engine::Size ss = settings->getContentSize();
    // Positions are centres, so half the size is taken off along with the margin. In a 1280 by 720
    // window an 80 by 80 button lands at x = 1280 - 25 - 40 = 1215 and y = 720 - 5 - 40 = 675.
    settings->setPosition(win.width - 25 - ss.width / 2, win.height - 5 - ss.height / 2);
    engine::MenuItem* mail = button(BTN_MAIL);
    mail->setPosition(settings->getPosition().x,
                      settings->getPosition().y - ss.height / 2 - 15 - mail->getContentSize().height / 2);
    // Hidden only after it has been placed: placeRows hangs the right column on the mail button's
    // position, so that column stays where it is whether or not mail is shown.
    mail->setVisible(!GameComm::isApply());
    // The label tags passed here are the ones onRspObjUser later looks for among this layer's
    // direct children to refresh the amounts.
    GameComm::createGoldAndDiamond(
        settings->getPosition().x - ss.width / 2 - 35, settings->getPosition().y + 5, TAG_GOLD_LABEL, TAG_DIAMOND_LABEL,
        this, BTN_GOLD_PLUS, BTN_CHARGE, m_lobbyMenu,
        [this](engine::Ref* sender) { onMenuCallback(static_cast<engine::Node*>(sender)); }, TAG_STONE_LABEL,
        BTN_STONE_PLUS);
}

// Works from left to right, each step measuring from the button before it, so the order matters.
// The 61 button starts at x 165 and the 51 button touches it; the 41 button and the picker share a
// third column.
void SceneMain::placeModeButtons(const engine::Size& win)
{
    engine::MenuItem* m61 = button(BTN_TEAM_61);
    const engine::Size s61 = m61->getContentSize();
    m61->setPosition(s61.width / 2 + 165, win.height / 2);
    engine::MenuItem* m51 = button(BTN_TEAM_51);
    const engine::Size s51 = m51->getContentSize();
    m51->setPosition(m61->getPosition().x + s61.width / 2 + s51.width / 2, win.height / 2);
    engine::MenuItem* m41 = button(BTN_MATCH_41);
    const engine::Size s41 = m41->getContentSize();
    // The top of the 41 button lines up with the top of the 61 button, and the picker's bottom
    // with its bottom. With a window 720 high, a 61 button 400 high and both small ones 190 high,
    // the centres are 360 + 200 - 95 = 465 and 360 - 200 + 95 = 255.
    m41->setPosition(m51->getPosition().x + s51.width / 2 + s41.width / 2,
                     win.height / 2 + s61.height / 2 - s41.height / 2);
    engine::MenuItem* picker = button(BTN_MODEL_CHOSE);
    const engine::Size sp = picker->getContentSize();
    picker->setPosition(m41->getPosition().x - s41.width / 2 + sp.width / 2,
                        win.height / 2 - s61.height / 2 + sp.height / 2);
}

// Hangs the charge buttons under the badge, so addBackgroundAndBadge must have run. Sizes come
// from bounding boxes because both buttons are scaled: a picture 100 wide at 0.7 counts as 70,
// giving x = 35 + 20 = 55 and a left edge at 20.
void SceneMain::placeChargeColumn()
{
    const engine::Size hs = m_headItem->getContentSize();
    engine::MenuItem* charge = button(BTN_CHARGE);
    const engine::Rect cb = charge->getBoundingBox();
    charge->setPosition(cb.size.width / 2 + 20, m_headItem->getPosition().y - hs.height / 2 - 5 - cb.size.height / 2);
    engine::MenuItem* first = button(BTN_FIRST_CHARGE);
    const engine::Rect fb = first->getBoundingBox();
    first->setPosition(20 + fb.size.width / 2, charge->getPosition().y - cb.size.height / 2 - 10 - fb.size.height / 2);
    // Has to be settled before placeSevenDayButton, which picks its place by whether this button
    // is visible.
    first->setVisible(PlayerChargeManager::getInstance()->hasFirstCharge());
    placeSevenDayButton();
}

void SceneMain::placeRows()
{
    // Holds the left edge of the next button, despite its name. A first button 80 wide is centred
    // at 555, and the next one starts at 515 + 80 + 25 = 620.
    float right = 515;
    for (int tag : kBottomRow) {
        engine::MenuItem* item = button(tag);
        const engine::Size s = item->getContentSize();
        item->setPosition(right + s.width / 2, s.height / 2 + 5);
        right += s.width + 25;
    }
    // The column is a chain that starts at the mail button, so placeTopRight must come first.
    // Below a centre at y 560 with height 60, a button 50 high goes to 560 - 30 - 15 - 25 = 490.
    const engine::Node* previous = button(BTN_MAIL);
    for (int tag : kRightColumn) {
        engine::MenuItem* item = button(tag);
        const float y =
            previous->getPosition().y - previous->getContentSize().height / 2 - 15 - item->getContentSize().height / 2;
        item->setPosition(previous->getPosition().x, y);
        previous = item;
    }
    // The share button is last in the column, so hiding it leaves no gap between the others.
    button(BTN_SHARE)->setVisible(false);
}

void SceneMain::addBackgroundAndBadge(const engine::Size& win)
{
    engine::Sprite* background = engine::Sprite::create(kLobbyBackground);
    background->setPosition(win.width / 2, win.height / 2);
    addChild(background);
    createUIEffect(background);
    m_headItem = HeadItem::create();
    const engine::Size hs = m_headItem->getContentSize();
    m_headItem->setPosition(hs.width / 2, win.height - hs.height / 2);
    addChild(m_headItem, 1, TAG_HEAD_ITEM);
}

void SceneMain::addChatStrip()
{
    // A menu of its own at z 1, under the lobby menu at z 2, so the lobby buttons are drawn over
    // the strip where they meet.
    engine::Menu* chatMenu = SceneUtil::fullMenu();
    addChild(chatMenu, 1);
    engine::NineSliceSprite* chatFrame =
        engine::NineSliceSprite::createWithSpriteFrameName("chat_bigbg.png", engine::Rect(40, 40, 10, 10));
    chatFrame->setContentSize(engine::Size(400, 150));
    engine::MenuItem* chatItem = engine::MenuItem::create([this](engine::Ref* s) {
        // A drag that scrolled the lines is not a press of the strip.
        if (m_chatView && m_chatView->isTouchMoved()) return;
        onMenuCallback(static_cast<engine::Node*>(s));
    });
    chatItem->setContentSize(engine::Size(400, 150));
    chatItem->setTag(BTN_CHAT_STRIP);
    // The frame sits at (200, 75), the middle of this 400 by 150 item, and so covers it exactly.
    // Taking 5 off both coordinates here moves item and frame together towards the corner.
    chatItem->setPosition(200 - 5, 75 - 5);
    chatFrame->setPosition(200, 75);
    chatItem->addChild(chatFrame);
    chatMenu->addChild(chatItem);
    // Comes after the frame has its size, because initChat derives the view's size from it and
    // adds the table to it.
    initChat(chatFrame);
}

void SceneMain::listenToManagers()
{
    // The battle is pushed from here while no matching or sprite-choice screen of its own does it;
    // SceneFight::enterBattle never stacks a second one.
    auto* battleListener = MakeDelegate(this, &SceneMain::onRspGotoBattle);
    // The base pointer is kept because the destructor must hand the same delegate back to the
    // manager; the local variable keeps the type that the append call takes. The listeners below
    // follow the same pattern, while the world-chat one is registered in initChat.
    m_battleListener = battleListener;
    GamePresenceManager::getInstance()->appendGotoBattleDelegate(battleListener);
    auto* chargeListener = MakeDelegate(this, &SceneMain::onRspMyCharge);
    m_chargeListener = chargeListener;
    PlayerChargeManager::getInstance()->appendMyChargeDelegate(chargeListener);
    auto* sevenListener = MakeDelegate(this, &SceneMain::onRspMySeven);
    m_sevenListener = sevenListener;
    PlayerSevenDayManager::getInstance()->appendMySevenDelegate(sevenListener);
    auto* profileListener = MakeDelegate(this, &SceneMain::onRspObjUser);
    m_profileListener = profileListener;
    GameHallManager::getInstance()->appendObjUserDelegate(profileListener);
    GamePresenceManager::getInstance()->setMatchGameDelegate(MakeDelegate(this, &SceneMain::onRspMatch));
    m_matchListening = true;
    registerListeners();
}

// Must stay the last step of initItem: the pop-ups and replies it sets going may use the buttons,
// the dialog layer and the listeners.
void SceneMain::startLobby()
{
    scheduleUpdate();
    for (StartupPopUp popUp : dueStartupPopUps()) openStartupPopUp(popUp);
    // The ticker is optional, and onRspWorldChat checks for it before passing a line on. Its z of
    // 1000 keeps it above the dialog layer at 500.
    m_ticker = PublicMsgNode::create();
    if (m_ticker) addChild(m_ticker, TICKER_Z);
    PlayerGuideManager::getInstance()->setFirstGameDelegate(MakeDelegate(this, &SceneMain::onCreateFirstGameGuide));
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) { onKeyReleased(code, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    GameComm::savePlayerInfoTo3rd();
    // For a new user the creation report goes out before the login report; a returning user sends
    // just the login report.
    if (GameManager::getInstance()->getGameUser()->newUser) onSubmitCreateData();
    onSubmitLoginData();
    GameFlowLinks::requestLevelAward();
    // Sets the first locks from the modes and level known now. onRspObjUser repeats this when a
    // push carries a level.
    createLevelMode();
}

bool SceneMain::initItem()
{
    // Comes first because the steps below build their sprites from frames of these sheets.
    loadSheets();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    addBackgroundAndBadge(win);
    m_lobbyMenu = SceneUtil::fullMenu();
    // The menu is filled and placed before it joins the layer, so the layer takes its own
    // reference here. The destructor gives it back, as it does for m_dialogLayer.
    m_lobbyMenu->retain();
    addChatStrip();

    buildButtons();
    placeTopRight(win);
    placeModeButtons(win);
    placeChargeColumn();
    placeRows();
    addChild(m_lobbyMenu, 2, TAG_LOBBY_MENU);
    m_dialogLayer = engine::Layer::create();
    m_dialogLayer->retain();
    addChild(m_dialogLayer, DIALOG_LAYER_Z);

    listenToManagers();
    startLobby();
    return true;
}

void SceneMain::onSubmitCreateData()
{
    // The check gets both buffers with their sizes and decides whether a report is due; the class
    // and method names then go from the buffers to the report call. onSubmitLoginData works the
    // same way.
    char cls[256] = {}, method[256] = {};
    if (ChargeHelperAndroid::need3rdsubmitCreateRoleData(cls, sizeof(cls), method, sizeof(method)))
        ChargeHelperAndroid::submitCreateRoleData(cls, method);
}

void SceneMain::onSubmitLoginData()
{
    char cls[256] = {}, method[256] = {};
    if (ChargeHelperAndroid::need3rdSubmitLoginData(cls, sizeof(cls), method, sizeof(method)))
        ChargeHelperAndroid::submitLoginData(cls, method);
}

void SceneMain::placeSevenDayButton()
{
    engine::MenuItem* charge = button(BTN_CHARGE);
    engine::MenuItem* first = button(BTN_FIRST_CHARGE);
    engine::Node* seven = m_lobbyMenu->getChildByTag(BTN_SEVEN_DAY);
    if (!charge || !first || !seven) return;
    // Takes the place under the first-charge button while that one is shown and moves up under the
    // charge button otherwise. That is why both the charge and the seven-day replies call this
    // method.
    engine::Node* above = first->isVisible() ? first : charge;
    engine::Rect box = above->getBoundingBox();
    engine::Size s = seven->getContentSize();
    float chargeLeft = charge->getBoundingBox().origin.x;
    // With the charge button's left edge at 20, a picture 150 by 100 and the button above ending
    // at y 300, the centre is x = 20 + 75 - 37 = 58 and y = 300 + 15 - 50 = 265. The picture's top
    // is then at 315, 15 points inside that button.
    seven->setPosition(chargeLeft + s.width / 2 - 37, box.origin.y + 15 - s.height / 2);
    seven->setVisible(!PlayerSevenDayManager::getInstance()->isFinish);
}

bool SceneMain::onRspMyCharge(const qv::rsp_mycharge&)
{
    // The reply's own fields are not read; the manager's state decides. Visibility is set before
    // the seven-day button is placed again, since the placing depends on it.
    if (engine::Node* first = m_lobbyMenu->getChildByTag(BTN_FIRST_CHARGE))
        first->setVisible(PlayerChargeManager::getInstance()->hasFirstCharge());
    placeSevenDayButton();
    return true;
}

bool SceneMain::onRspMySeven(const qv::rsp_myseven&)
{
    placeSevenDayButton();
    return true;
}

bool SceneMain::onRspMatch(const qv::rsp_match_game& match)
{
    DialogWaiting::hide();
    // The cast gives null both when no overlay is open and when the node under this tag is of
    // another type, so the code below has one case to handle.
    auto* overlay =
        m_dialogLayer ? dynamic_cast<DialogMatchGame*>(m_dialogLayer->getChildByTag(TAG_DIALOG_MATCH)) : nullptr;
    if (match.result()) {
        // A successful reply can arrive with no overlay open. One is then made for the current
        // mode and added to the lobby, and it receives the same reply as an overlay that was
        // already there.
        if (!overlay) {
            overlay = DialogMatchGame::create(GamePresenceManager::getInstance()->getModelId());
            if (!overlay) return true;
            overlay->setPosition(0, 0);
            GameComm::addDialogSceneToMainLayer(overlay);
        }
        overlay->onRspMatch(match);
        return true;
    }
    GameUser* user = GameManager::getInstance()->getGameUser();
    // Done before the overlay hears of the refusal, and also when there is no overlay, so the
    // player's target is the hall again in either case.
    user->targetServerId = user->hallServerId;
    // The overlay's own answer to a refusal closes it.
    if (overlay) overlay->onRspMatch(match);
    return true;
}

bool SceneMain::onRspObjUser(const qv::obj_user& user)
{
    // The profile is already updated: the counters show its totals, not the push's own figures.
    const QuorGameObjUser* own = GameManager::getInstance()->getGameUser()->getGameUserdata();
    auto showCount = [this](int tag, int value) {
        if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(tag))) label->setString(std::to_string(value));
    };
    // The push decides only whether a counter is refreshed. If it carries gold 50 and the profile
    // already stands at 1050, the label shows 1050.
    if (own && user.has_gold()) showCount(TAG_GOLD_LABEL, own->gold);
    if (own && user.has_money()) showCount(TAG_DIAMOND_LABEL, own->money);
    m_headItem->onRspData(user);
    if (user.has_level()) createLevelMode();
    return true;
}

void SceneMain::createUIEffect(engine::Sprite* background)
{
    GameComm::createUIEffect(background);
}

void SceneMain::createLevelMode()
{
    for (const auto& entry : kModeButtons)
        createLevelTTF(entry[1], static_cast<engine::MenuItem*>(m_lobbyMenu->getChildByTag(entry[0])));
}

void SceneMain::createLevelTTF(int modeId, engine::MenuItem* button)
{
    if (!button) return;
    // This method runs again after level changes; without the removal, lock labels would pile up
    // on the button.
    if (engine::Node* old = button->getChildByName(kLevelLockName)) old->removeFromParent();
    QuorGameObjModel* model = GameHallManager::getInstance()->getModelById(modeId);
    // A mode that is unknown or whose status is not 1 is disabled without a level label, since no
    // level would open it.
    if (!model || model->status != 1) {
        button->setEnabled(false);
        return;
    }
    QuorGameObjUser* own = GameManager::getInstance()->getGameUser()->getGameUserdata();
    // Without a profile the level counts as 0, so a mode that asks for level 1 or more stays
    // locked until a later call.
    int level = own ? own->level : 0;
    // The required level itself is enough: with gradeid 10, level 9 gets the lock label starting
    // with 10, and level 10 opens the mode.
    if (level < model->gradeid) {
        char text[256];
        std::snprintf(text, sizeof(text), "%d%s", model->gradeid, SceneUtil::str(TEXT_LEVEL_LOCK));
        engine::Label* lock = SceneUtil::label(text, 40);
        lock->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
        engine::Size s = button->getContentSize();
        lock->setPosition(s.width / 2, s.height / 2);
        button->addChild(lock, 5, kLevelLockName);
        button->setEnabled(false);
        return;
    }
    // Needed after a level-up, because an earlier call may have disabled the button.
    button->setEnabled(true);
}

void SceneMain::initChat(engine::Node* frame)
{
    m_worldListener = MakeDelegate(this, &SceneMain::onRspWorldChat);
    PlayerChatManager* chat = PlayerChatManager::getInstance();
    chat->appendWorldDelegate(m_worldListener);
    // Lets go of lines from an earlier call, so that m_chatItems and m_chatHeight start empty
    // together. The two must stay in step, as applyChatOffset relies on the sum.
    for (engine::Node* item : m_chatItems) item->release();
    m_chatItems.clear();
    engine::Size fs = frame->getContentSize();
    // Leaves a margin of 10 on each side: the 400 by 150 frame gives a view of 380 by 130, which
    // is centred in it below.
    m_chatViewSize = engine::Size(fs.width - 20, fs.height - 20);
    m_chatHeight = 0;
    // createWorldMsgItem itself appends to m_chatItems, so this loop fills the table's data while
    // adding up the height. A missing message is skipped and gets no row.
    for (int i = 0; i < chat->getWorldMsgCount(); ++i)
        if (QuorGameObjWorldMsg* line = chat->getWorldMsgByIndex(i))
            m_chatHeight += createWorldMsgItem(m_chatViewSize, line)->getContentSize().height;
    m_chatView = engine::TableView::create(this, m_chatViewSize);
    m_chatView->setDirection(engine::ScrollView::Direction::Vertical);
    m_chatView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    // The strip is also the button that opens the world chat: the lines scroll under a drag, and the
    // touch still reaches the strip's item behind them.
    m_chatView->setSwallowTouches(false);
    m_chatView->setPosition((fs.width - m_chatViewSize.width) / 2, (fs.height - m_chatViewSize.height) / 2);
    frame->addChild(m_chatView);
    m_chatView->reloadData();
    applyChatOffset();
}

void SceneMain::applyChatOffset()
{
    // Offset 0 shows the bottom end of the content, where the newest line is. Content shorter than
    // the view would sink to the bottom, so it is lifted: 65 points of lines in a view 130 high
    // get the offset 65 and start at the top.
    if (m_chatHeight < m_chatViewSize.height)
        m_chatView->setContentOffset(engine::Vec2(0, m_chatViewSize.height - m_chatHeight));
    else
        m_chatView->setContentOffset(engine::Vec2(0, 0));
}

engine::Node* SceneMain::createWorldMsgItem(const engine::Size& size, QuorGameObjWorldMsg* line)
{
    engine::Node* node = engine::Node::create();
    engine::Size itemSize(size.width, size.height / 4);
    node->setContentSize(itemSize);
    // Sender id 0 or any type other than 0 makes a system line. The result decides the colours and
    // whether markup in the text is interpreted.
    bool system = line->fromuid == 0 || line->type != 0;
    engine::Label* name = SceneUtil::label("[" + line->nick + "] ", 20);
    name->setTextColor(system ? engine::Color4B(191, 0, 18, 255) : engine::Color4B(255, 147, 32, 255));
    name->setAnchorPoint(engine::Vec2(0, 1));
    // What a player typed shows as typed; system lines keep their markup.
    std::string text = system ? line->msg : WidgetRichText::escapeMarkup(line->msg);
    engine::Color3B colour(255, 255, 255);
    if (system) {
        colour = engine::Color3B(191, 0, 18);
    } else if (line->isInvite) {
        // Added after the escaping above, so that only the player's own words are escaped and not
        // the game's invitation label.
        text += " [" + std::string(SceneUtil::str(TEXT_CHAT_INVITE)) + "]";
        colour = engine::Color3B(32, 178, 255);
    }
    // The 10 covers a gap of 5 before the text and 5 after it: 380 less a name of 90 leaves 280,
    // running from x 95 to 375. A very long name would make this negative, hence the floor of 1.
    float width = std::max(1.0f, size.width - name->getContentSize().width - 10);
    WidgetRichText* rich =
        WidgetRichText::create(text.c_str(), engine::Size(width, 0), 0, SceneUtil::FONT, 20, colour, 1);
    float textHeight = rich ? rich->getContentSize().height : 0;
    float top = std::max(itemSize.height, textHeight + 10);
    name->setPosition(0, top);
    node->addChild(name);
    if (rich) {
        // Placed by its bottom-left corner, so that its top lines up with the name's.
        rich->setPosition(name->getContentSize().width + 5, top - textHeight);
        node->addChild(rich);
    }
    // m_chatItems holds plain pointers, and a line has no parent until a cell shows it, so it
    // needs this reference to survive. It is released when the line is dropped, when initChat
    // starts over, or in the destructor.
    node->retain();
    m_chatItems.push_back(node);
    return node;
}

bool SceneMain::onRspWorldChat(void* line)
{
    auto* msg = static_cast<QuorGameObjWorldMsg*>(line);
    if (!msg) return true;
    m_chatHeight += createWorldMsgItem(m_chatViewSize, msg)->getContentSize().height;
    // The new line is added first and the surplus dropped second, both before reloadData, so the
    // table reads a list already within its limit.
    dropOldestChatItems();
    m_chatView->reloadData();
    // Brings the strip back to the newest line, even if the player had scrolled up to older ones.
    applyChatOffset();
    // Lines of type 2 run through the ticker as well as appearing in the strip.
    if (msg->type == 2 && m_ticker) m_ticker->appendMsg(msg);
    return true;
}

void SceneMain::dropOldestChatItems()
{
    // With the limit of 101, a 102nd line pushes out the first. Removing from the front shifts
    // every index, so the caller has to reload the table afterwards.
    while (m_chatItems.size() > static_cast<size_t>(MAX_CHAT_ITEMS)) {
        engine::Node* oldest = m_chatItems.front();
        m_chatHeight -= oldest->getContentSize().height;
        // The line may still sit in a visible cell. It is detached there before its reference is
        // given back, so the cell does not go on showing a dropped line.
        if (oldest->getParent()) oldest->removeFromParentAndCleanup(false);
        oldest->release();
        m_chatItems.erase(m_chatItems.begin());
    }
}

int SceneMain::numberOfCellsInTableView(engine::TableView*)
{
    return static_cast<int>(m_chatItems.size());
}

engine::Size SceneMain::tableCellSizeForIndex(engine::TableView*, int idx)
{
    if (idx < 0 || idx >= static_cast<int>(m_chatItems.size())) return engine::Size();
    return m_chatItems[idx]->getContentSize();
}

engine::TableViewCell* SceneMain::tableCellAtIndex(engine::TableView* table, int idx)
{
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // A reused cell may still hold another line. That node is detached without cleanup because it
    // stays in m_chatItems and can be shown again.
    cell->removeAllChildrenWithCleanup(false);
    if (idx < 0 || idx >= static_cast<int>(m_chatItems.size())) return cell;
    engine::Node* item = m_chatItems[idx];
    cell->setContentSize(item->getContentSize());
    // A node can have only one parent, and after a reload this line may still hang in the cell
    // that showed it before.
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    item->setPosition(0, 0);
    cell->addChild(item);
    return cell;
}

void SceneMain::onMenuCallback(engine::Node* sender)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    if (!sender) return;
    // The tag alone selects the screen, so the strip, the currency buttons and the lobby buttons
    // can share this handler. A null sender gets the click sound and nothing else.
    LobbyScreenTable::open(sender->getTag());
}
