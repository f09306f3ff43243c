// The sprite choice of team rooms.
#include "dialog/select/SceneDialogSelectRoleTeam.h"

#include "engine/actions/ActionInstants.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"

#include "Widget/WidgetTimeDown.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjSprite.h"
#include "data/QuorGameObjTeamChoseInfo.h"
#include "dialog/LobbyIds.h"
#include "dialog/select/SelectRoleCard.h"
#include "msg_presentgame.pb.h"
#include "scene/SceneUtil.h"

namespace {

// Extends the shared sprite choice with seat cards, a lock and unlock button pair and the start
// countdown. init registers the server callbacks first, then builds the screen, and its last step
// picks the first sprite, which may already send a request. A pick goes from a list item through
// applyPick to the matching manager; the seat cards are repainted when replies arrive. The
// announcement of the start sets choiceLocked, which ends picking and locking, and begins a chain
// of ticking actions that runs until the battle start closes the screen.
const engine::Color4B kButtonText(198, 96, 0, 255);
const engine::Color4B kWhite(255, 255, 255, 255);

struct ModeTitle {
    int modeId;
    int textId;
};
// A lookup table rather than a formula, since the text ids do not run on evenly: 111 gives 373 but
// 121 gives 394. A mode without a row gets kOtherModeTitle.
constexpr ModeTitle kTitles[] = {{51, 368}, {61, 369}, {81, 370}, {91, 371}, {101, 372}, {111, 373}, {121, 394}};
constexpr int kOtherModeTitle = 347;

// Searches by the seat id stored in the record, so the order of the manager's records does not
// matter. The first match wins; null means that no record claims the seat.
QuorGameObjTeamChoseInfo* seatWithId(int seatId)
{
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    for (int i = 0; i < presence->getTeamChoseInfoCount(); ++i) {
        QuorGameObjTeamChoseInfo* seat = presence->getTeamChoseInfoByIndex(i);
        if (seat && seat->seatid == seatId) return seat;
    }
    return nullptr;
}

}  // namespace

SceneDialogSelectRoleTeam* SceneDialogSelectRoleTeam::create()
{
    SceneDialogSelectRoleTeam* dialog = engine::createAutoreleased<SceneDialogSelectRoleTeam>();
    if (dialog) dialog->setTag(TAG_DIALOG_SELECT_ROLE_TEAM);
    return dialog;
}

int SceneDialogSelectRoleTeam::titleTextId(int modeId)
{
    for (const ModeTitle& title : kTitles)
        if (title.modeId == modeId) return title.textId;
    return kOtherModeTitle;
}

int SceneDialogSelectRoleTeam::seatCount(int modeId)
{
    return modeId == 51 || modeId == 81 || modeId == 101 ? 3 : 5;
}

int SceneDialogSelectRoleTeam::countdownSeconds(int waitMs)
{
    // The division drops the fraction: 3999 ms gives 3 seconds, while 500 ms gives 0 and is raised
    // to 1.
    const int seconds = waitMs / 1000;
    return seconds < 1 ? 1 : seconds;
}

bool SceneDialogSelectRoleTeam::init()
{
    // The callbacks are in place before anything is built because pickFirstItem, at the end of
    // init, can send the first pick request.
    listenForBattle();
    holdDelegate<GamePresenceManager>(&GamePresenceManager::setChoseSpriteDelegate,
                                      MakeDelegate(this, &SceneDialogSelectRoleTeam::onChoseSprite));
    holdDelegate<GamePresenceManager>(&GamePresenceManager::setChoseInfoDelegate,
                                      MakeDelegate(this, &SceneDialogSelectRoleTeam::onRspChoseInfo));
    GameManager::getInstance()->regMsgHandler(MakeDelegate(this, &SceneDialogSelectRoleTeam::onRspWaitGotoBattle));
    onDestroy([] {
        if (GameManager* hub = GameManager::peekInstance()) hub->removeAndDestroyMsgHandler<qv::rsp_wait_goto_battle>();
    });
    if (!initModal(-1, BackKey::PassThrough)) return false;

    // Must run before buildListColumn, which walks spriteIds and asks getMySpriteById whether a
    // sprite is usable.
    fillSelectableLists();
    const engine::Size win = getContentSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255), win.width, win.height));
    buildBackground();
    buildListColumn([this](int id) { return getMySpriteById(id) != nullptr; }, true);
    buildMiddle(SceneUtil::str(titleTextId(GamePresenceManager::getInstance()->getModelId())));
    // The cards hang in the right column and the lock buttons in the button menu; buildMiddle
    // creates both, so it has to come first.
    buildSeatCards();
    buildLockButtons();
    pickFirstItem();
    return true;
}

void SceneDialogSelectRoleTeam::buildSeatCards()
{
    const engine::Size column = m_rightColumn->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(column);
    menu->setPosition(0, 0);
    m_rightColumn->addChild(menu);
    const int ownId = GameManager::getInstance()->getGameUser()->getUserId();
    const int seats = seatCount(GamePresenceManager::getInstance()->getModelId());
    // A card takes a fifth of the column even when three seats are shown, so cards have the same
    // size in every mode. The 15 points cover the four gaps of 3 and leave 3 at the bottom: a
    // column of 615 gives cards of 120 with centres at 555, 432, 309, 186 and 63.
    const float height = (column.height - 15) / 5;
    float above = 0;
    for (int i = 0; i < seats; ++i) {
        // Null for an empty seat: its card is still built, with an empty name and not marked as
        // the own one.
        QuorGameObjTeamChoseInfo* seat = seatWithId(i);
        engine::MenuItem* card =
            SelectRoleCard::create(height, seat && seat->userid == ownId, seat ? seat->name : std::string(), 15);
        card->setPosition(column.width / 2, column.height - height / 2 - above);
        above += height + SEAT_GAP;
        menu->addChild(card);
        seatCards[static_cast<size_t>(i)] = card;
        // The user id is kept instead of the record, so getSeatRecord can look up the current
        // record later; 0 marks the seat as empty.
        seatUsers[static_cast<size_t>(i)] = seat ? seat->userid : 0;
        // Reads the card and user id stored just above, so it has to follow them.
        refreshCard(i);
    }
}

// Puts both buttons on the same spot with one of them hidden. The click handlers swap which one
// shows.
void SceneDialogSelectRoleTeam::buildLockButtons()
{
    const engine::Size menu = m_buttonMenu->getContentSize();
    lockButton = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onClickLock(sender); },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_LOCK), 30, kButtonText));
    lockButton->setPosition(menu.width / 2, lockButton->getContentSize().height / 2 + 30);
    m_buttonMenu->addChild(lockButton);
    unlockButton = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onClickUnLock(sender); },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_UNLOCK), 30, kButtonText));
    unlockButton->setPosition(lockButton->getPosition());
    unlockButton->setVisible(false);
    m_buttonMenu->addChild(unlockButton);
    // Each button carries the other as its user data; that is how a handler finds the one to show.
    // Both are children of the same menu.
    lockButton->setUserData(unlockButton);
    unlockButton->setUserData(lockButton);
}

engine::MenuItem* SceneDialogSelectRoleTeam::getSeatCard(int seat) const
{
    return seat >= 0 && seat < MAX_SEATS ? seatCards[static_cast<size_t>(seat)] : nullptr;
}

QuorGameObjTeamChoseInfo* SceneDialogSelectRoleTeam::getSeatRecord(int seat) const
{
    // The test for 0 keeps an empty seat from being looked up as if 0 were a player.
    if (!getSeatCard(seat) || seatUsers[static_cast<size_t>(seat)] == 0) return nullptr;
    return GamePresenceManager::getInstance()->getTeamChoseInfoByUserId(seatUsers[static_cast<size_t>(seat)]);
}

void SceneDialogSelectRoleTeam::onClickSelectRole(engine::Node* item)
{
    if (choiceLocked || !item) return;
    // May be null when the record is gone; applyPick then returns false and sprite->id is not
    // read.
    const QuorGameObjSprite* sprite = spriteOf(item);
    // The own card changes only when the server reports the pick.
    if (applyPick(sprite)) GamePresenceManager::getInstance()->onReqChoseSprite(sprite->id, false);
}

// Sends the current pick again with the flag true, while an ordinary pick sends false. The buttons
// swap at once, without waiting for a reply. selectedSpriteId stays -1 until a pick succeeds, so
// the usable list is checked before anything changes.
void SceneDialogSelectRoleTeam::onClickLock(engine::Node* button)
{
    if (choiceLocked || !button) return;
    GameFlowLinks::playEffect(SOUND_CLICK);
    // As the enter button of the single form: nothing usable picked, nothing locked.
    if (!getMySpriteById(selectedSpriteId)) {
        SceneUtil::toast(SceneUtil::str(TEXT_NOT_USABLE));
        return;
    }
    button->setVisible(false);
    if (auto* other = static_cast<engine::Node*>(button->getUserData())) other->setVisible(true);
    GamePresenceManager::getInstance()->onReqChoseSprite(selectedSpriteId, true);
}

// The reverse of onClickLock: the same sprite is sent with the flag false, and the lock button
// comes back.
void SceneDialogSelectRoleTeam::onClickUnLock(engine::Node* button)
{
    if (!button) return;
    GameFlowLinks::playEffect(SOUND_CLICK);
    if (auto* other = static_cast<engine::Node*>(button->getUserData())) other->setVisible(true);
    button->setVisible(false);
    GamePresenceManager::getInstance()->onReqChoseSprite(selectedSpriteId, false);
}

// Hands over the card and the player's id but not the sprite, as this class keeps no copy of other
// members' picks.
void SceneDialogSelectRoleTeam::refreshCard(int seat)
{
    if (seat < 0 || seat >= MAX_SEATS) return;
    SelectRoleCard::showSeatPick(seatCards[static_cast<size_t>(seat)], seatUsers[static_cast<size_t>(seat)],
                                 CARD_HEAD_MARGIN);
}

// The reply names a user, not a seat, so the card is found through seatUsers. Seats that were not
// built have no card and are passed over.
bool SceneDialogSelectRoleTeam::onChoseSprite(const qv::rsp_chose_spirite& rsp)
{
    for (int i = 0; i < MAX_SEATS; ++i) {
        if (seatCards[static_cast<size_t>(i)] && seatUsers[static_cast<size_t>(i)] == rsp.choseuserid()) {
            refreshCard(i);
            break;
        }
    }
    return true;
}

bool SceneDialogSelectRoleTeam::onRspChoseInfo(const qv::rsp_chose_info& rsp)
{
    // Entries go with the cards by position.
    for (int k = 0; k < rsp.info_size() && k < MAX_SEATS; ++k)
        if (seatUsers[static_cast<size_t>(k)] == rsp.info(k).choseuserid()) refreshCard(k);
    return true;
}

bool SceneDialogSelectRoleTeam::onRspWaitGotoBattle(const qv::rsp_wait_goto_battle& rsp)
{
    choiceLocked = true;
    // The null tests matter because the handler is registered before the buttons are built.
    if (lockButton) lockButton->setVisible(false);
    if (unlockButton) unlockButton->setVisible(false);
    // A repeated announcement replaces the running countdown, so two are not drawn over each
    // other.
    if (battleTimeDown) battleTimeDown->removeFromParent();
    battleTimeDown = nullptr;

    const int seconds = countdownSeconds(rsp.waittime());
    battleTimeDown = WidgetTimeDown::create(seconds, 0, seconds, 3, 42, kWhite);
    if (battleTimeDown) {
        battleTimeDown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        const engine::Size t = battleTimeDown->getContentSize();
        // Moved right of the window's centre to leave room for the label, which is a child placed
        // at a negative x. In a window 960 wide, a countdown of 60 has its centre at 520 and its
        // left edge at 490; the label ends 5 points before that.
        battleTimeDown->setPosition(getContentSize().width / 2 + t.width / 2 + 10, 60);
        addChild(battleTimeDown, 2);
        engine::Label* label = SceneUtil::label(SceneUtil::str(TEXT_BATTLE_IN), 42);
        label->setPosition(-label->getContentSize().width / 2 - 5, t.height / 2);
        battleTimeDown->addChild(label);
    }

    // A second announcement restarts the ticks instead of adding a second chain of them.
    stopActionByTag(TAG_TICKS);
    GameFlowLinks::playEffect(SOUND_START);
    scheduleTick();
    return true;
}

// Queues a single tick one second ahead; onPlaySound plays it and calls back here, which forms the
// chain. The tag goes on each new link, so stopActionByTag finds whichever one is waiting.
void SceneDialogSelectRoleTeam::scheduleTick()
{
    engine::Action* tick = engine::Sequence::create(
        {engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { onPlaySound(); })});
    tick->setTag(TAG_TICKS);
    runAction(tick);
}

void SceneDialogSelectRoleTeam::onPlaySound()
{
    GameFlowLinks::playEffect(SOUND_TICK);
    scheduleTick();
}

bool SceneDialogSelectRoleTeam::onRspGotoBattle(const qv::rsp_goto_battle&)
{
    // Also ends the tick chain, since enterBattleAndClose stops this node's actions.
    enterBattleAndClose(false);
    return true;
}
