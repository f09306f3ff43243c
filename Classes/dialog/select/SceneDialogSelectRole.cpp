// The earlier sprite choice.
#include "dialog/select/SceneDialogSelectRole.h"

#include "engine/nodes/LayerColor.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "Widget/DialogWaiting.h"
#include "Widget/MenuSimple.h"
#include "Widget/WidgetTimeDown.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjSprite.h"
#include "data/QuorGameObjTeamChoseInfo.h"
#include "dialog/LobbyIds.h"
#include "dialog/select/SelectRoleCard.h"
#include "fight/SkillDisplayLayer.h"
#include "msg_presentgame.pb.h"
#include "scene/SceneUtil.h"

namespace {

// Builds a sprite-choice screen from a list column, a skill preview and a mode-dependent side:
// seat cards with lock buttons in team mode, an enter button otherwise. A click on a list item
// records the pick, starts the preview and sends the choice with false; enter or lock sends it
// again with true. Replies come back through onChoseSprite, which refreshes the matching seat card
// in team mode. The layout code must run before the preview is created, because the preview takes
// its size from cardNode.
const engine::Color4B kButtonText(198, 96, 0, 255);
const engine::Color4B kWhite(255, 255, 255, 255);
constexpr int kTextEnter = 8;
constexpr int kTextLock = 223;
constexpr int kTextUnlock = 224;

// Tells whether the player has this sprite, by looking its id up among the player's own. It greys
// nothing itself: it is handed to the list column as a test and asked again before entering.
bool owned(int spriteId)
{
    return GameRoleManager::getInstance()->getMySpriteById(spriteId) != nullptr;
}

// Finds the record by its seatid, not by its position, since the record for seat 3 may well be
// stored at index 0. Null means that nobody is recorded on that seat.
QuorGameObjTeamChoseInfo* seatWithId(int seatId)
{
    GamePresenceManager* presence = GamePresenceManager::getInstance();
    for (int i = 0; i < presence->getTeamChoseInfoCount(); ++i) {
        QuorGameObjTeamChoseInfo* seat = presence->getTeamChoseInfoByIndex(i);
        if (seat && seat->seatid == seatId) return seat;
    }
    return nullptr;
}

// Starts from the room's remaining time at the moment of the call. The centre anchor lets callers
// place it at the middle of the header. The result can be null, so both callers check it.
WidgetTimeDown* roomCountdown()
{
    WidgetTimeDown* countdown = WidgetTimeDown::create(GamePresenceManager::getInstance()->remainTime, 0, 1,
                                                       WidgetTimeDown::FORMAT_MINUTES, 36, kWhite);
    if (countdown) countdown->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    return countdown;
}

}  // namespace

SceneDialogSelectRole* SceneDialogSelectRole::create()
{
    SceneDialogSelectRole* dialog = engine::createAutoreleased<SceneDialogSelectRole>();
    if (dialog) dialog->setTag(TAG_DIALOG_SELECT_ROLE);
    return dialog;
}

bool SceneDialogSelectRole::init()
{
    // The battle and pick listeners are registered before the modal layer and any node is built.
    listenForBattle();
    holdDelegate<GamePresenceManager>(&GamePresenceManager::setChoseSpriteDelegate,
                                      MakeDelegate(this, &SceneDialogSelectRole::onChoseSprite));
    if (!initModal(-1, BackKey::PassThrough)) return false;
    // Picks are heard from the first: nothing is picked for the player here.
    muteClick = false;

    // Takes the ids of all sprites in table order, whether the player owns them or not; null
    // entries are skipped.
    GameRoleManager* roles = GameRoleManager::getInstance();
    for (int i = 0; i < roles->getSpriteCount(); ++i)
        if (const QuorGameObjSprite* sprite = roles->getSpriteByIndex(i)) spriteIds.push_back(sprite->id);
    buildBackground();
    buildListColumn(owned, false);
    // Both layouts need the finished column's width, as they share out what is left of the screen
    // beside it.
    const float columnWidth = m_listColumn->getContentSize().width;

    cardNode = engine::Node::create();
    addChild(cardNode, 1);
    // cardNode must already exist here: either builder gives it its size and position.
    if (GamePresenceManager::getInstance()->getModelId() == TEAM_MODE)
        buildTeamColumn(columnWidth);
    else
        buildEnterArea(columnWidth);

    // Created last because cardNode has its final size only after one of the two builders has run.
    // Without a preview the screen still opens, and getPreview returns null.
    SkillDisplayLayer* preview = SkillDisplayLayer::create(cardNode->getContentSize());
    if (preview) {
        preview->setTag(TAG_PREVIEW);
        preview->setPosition(0, 0);
        preview->setCallback(MakeDelegate(this, &SceneDialogSelectRole::onDisplayFinishcallback));
        cardNode->addChild(preview);
    }
    return true;
}

// Lays out the right column for team rooms: countdown header on top, seat cards below it, lock
// button at the bottom. cardNode gets the full height between the list column and this one.
void SceneDialogSelectRole::buildTeamColumn(float columnWidth)
{
    const engine::Size win = getContentSize();
    engine::NineSliceSprite* right =
        engine::NineSliceSprite::createWithSpriteFrameName("select_img_3.png", engine::Rect(50, 50, 20, 20));
    right->setContentSize(engine::Size(RIGHT_COLUMN_WIDTH, win.height));
    right->setPosition(win.width - RIGHT_COLUMN_WIDTH / 2, win.height / 2);
    addChild(right, 1);
    m_rightColumn = right;

    engine::Sprite* header = SceneUtil::frameSprite("select_img_5.png");
    const engine::Size h = header->getContentSize();
    header->setPosition(RIGHT_COLUMN_WIDTH / 2, win.height - h.height / 2);
    right->addChild(header);
    m_header = header;
    timeDown = roomCountdown();
    if (timeDown) {
        timeDown->setPosition(h.width / 2, h.height / 2);
        header->addChild(timeDown);
    }
    m_roomTimeDown = timeDown;
    cardNode->setContentSize(engine::Size(win.width - columnWidth - RIGHT_COLUMN_WIDTH, win.height));
    cardNode->setPosition(columnWidth, 0);

    // The header, five cards and the lock button share the column's height.
    engine::Label* lockText = SceneUtil::buttonLabel(SceneUtil::str(kTextLock), 30, kButtonText);
    m_lockButton = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onClickLock(sender); }, lockText);
    const float buttonHeight = m_lockButton->getContentSize().height;
    // Whatever height the header and button leave is split evenly after taking one gap per card.
    // With a window of 640, a header of 60, a button of 65 and gaps of 3, a card is (640 - 60 - 65
    // - 15) / 5 = 100 high.
    const float cardHeight = (win.height - h.height - buttonHeight - SEAT_GAP * SEATS) / SEATS;

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(engine::Size(RIGHT_COLUMN_WIDTH, win.height));
    menu->setPosition(0, 0);
    right->addChild(menu);
    const int ownId = GameManager::getInstance()->getGameUser()->getUserId();
    // The upper edge of the next card, moved down after each one. In the example above it starts
    // at 580 and ends at 580 - 5 * 103 = 65, exactly the height left for the button.
    float top = win.height - h.height;
    for (int i = 0; i < SEATS; ++i) {
        QuorGameObjTeamChoseInfo* seat = seatWithId(i);
        // The card is marked as the player's own when the seat's user id matches. An empty seat
        // still gets a card, with an empty name.
        engine::MenuItem* card =
            SelectRoleCard::create(cardHeight, seat && seat->userid == ownId, seat ? seat->name : std::string(), 5);
        card->setPosition(RIGHT_COLUMN_WIDTH / 2, top - cardHeight / 2);
        top -= cardHeight + SEAT_GAP;
        menu->addChild(card);
        seatCards[static_cast<size_t>(i)] = card;
        // Remembers who sits on each card, so that onChoseSprite can find the card from the user
        // id in a reply.
        seatUsers[static_cast<size_t>(i)] = seat ? seat->userid : 0;
        SelectRoleCard::showSeatPick(card, seatUsers[static_cast<size_t>(i)], CARD_HEAD_MARGIN);
    }
    m_lockButton->setPosition(RIGHT_COLUMN_WIDTH / 2, top - buttonHeight / 2);
    menu->addChild(m_lockButton);
    engine::Label* unlockText = SceneUtil::buttonLabel(SceneUtil::str(kTextUnlock), 30, kButtonText);
    m_unlockButton = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onClickUnLock(sender); }, unlockText);
    // Both buttons stand on the same spot and only one is visible at a time, beginning with lock.
    m_unlockButton->setPosition(m_lockButton->getPosition());
    m_unlockButton->setVisible(false);
    menu->addChild(m_unlockButton);
    // Each button carries the other as its user data, which is how swapButtons finds the one to
    // show.
    m_lockButton->setUserData(m_unlockButton);
    m_unlockButton->setUserData(m_lockButton);
}

// Lays out the other modes: the header is centred over all the space right of the list, and
// cardNode fills the area beneath it.
void SceneDialogSelectRole::buildEnterArea(float columnWidth)
{
    const engine::Size win = getContentSize();
    const float width = win.width - columnWidth;
    engine::Sprite* header = SceneUtil::frameSprite("select_img_5.png");
    const engine::Size h = header->getContentSize();
    header->setPosition(columnWidth + width / 2, win.height - h.height / 2);
    addChild(header, 1);
    m_header = header;
    timeDown = roomCountdown();
    if (timeDown) {
        timeDown->setPosition(h.width / 2, h.height / 2);
        header->addChild(timeDown);
    }
    m_roomTimeDown = timeDown;
    cardNode->setContentSize(engine::Size(width, win.height - h.height));
    cardNode->setPosition(columnWidth, 0);

    engine::Menu* menu = engine::Menu::create();
    // The menu covers the same rectangle as cardNode, so the button is placed in the preview's
    // coordinates. Its z-order of 2 keeps it above cardNode, which is at 1.
    menu->setContentSize(cardNode->getContentSize());
    menu->setPosition(cardNode->getPosition());
    addChild(menu, 2);
    m_buttonMenu = menu;
    engine::Label* text = SceneUtil::buttonLabel(SceneUtil::str(kTextEnter), 30, kButtonText);
    m_enterButton = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node* sender) { onMenuCallback(sender); }, text);
    // onMenuCallback ignores any sender without this tag.
    m_enterButton->setTag(TAG_ENTER);
    m_enterButton->setPosition(menu->getContentSize().width / 2, m_enterButton->getContentSize().height / 2 + 30);
    menu->addChild(m_enterButton);
}

SkillDisplayLayer* SceneDialogSelectRole::getPreview() const
{
    // Looks the preview up by tag rather than keeping a pointer. The result is null before
    // cardNode exists or when no preview could be created.
    return cardNode ? dynamic_cast<SkillDisplayLayer*>(cardNode->getChildByTag(TAG_PREVIEW)) : nullptr;
}

engine::MenuItem* SceneDialogSelectRole::getSeatCard(int seat) const
{
    // Also null for a valid seat outside team mode, because only buildTeamColumn fills the array.
    return seat >= 0 && seat < SEATS ? seatCards[static_cast<size_t>(seat)] : nullptr;
}

int SceneDialogSelectRole::getPickedSpriteId() const
{
    return pickedSpriteId;
}

// Records the pick, shows its first active skill and tells the room. The false sent with the
// request keeps the choice provisional; enter and lock send true. An item without a sprite makes
// the click sound and changes nothing.
void SceneDialogSelectRole::onClickSelectRole(engine::Node* item)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    const QuorGameObjSprite* sprite = spriteOf(item);
    if (!sprite) return;
    pickedSpriteId = sprite->id;
    selectedSpriteId = sprite->id;
    if (SkillDisplayLayer* preview = getPreview()) preview->showSkill(sprite->activeskill1, sprite->id, 1.0f);
    GamePresenceManager::getInstance()->onReqChoseSprite(sprite->id, false);
}

// Called with the preview as `layer` when a skill display ends, and starts the other skill, so the
// two alternate until another sprite is picked. With active skills 11 and 12 the order is 11, 12,
// 11. The sprite is looked up again by id, and if it is not found the alternation stops.
bool SceneDialogSelectRole::onDisplayFinishcallback(void* layer)
{
    auto* preview = static_cast<SkillDisplayLayer*>(layer);
    if (!preview) return true;
    const QuorGameObjSprite* sprite = GameRoleManager::getInstance()->getSpriteById(preview->getSpriteId());
    if (!sprite) return true;
    const int next = preview->getSkillId() == sprite->activeskill1 ? sprite->activeskill2 : sprite->activeskill1;
    preview->showSkill(next, sprite->id, 1.0f);
    return true;
}

void SceneDialogSelectRole::onMenuCallback(engine::Node* sender)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    if (!sender || sender->getTag() != TAG_ENTER) return;
    const int picked = getPickedSpriteId();
    // Before the first pick the id is -1 and the button does nothing beyond its sound.
    if (picked < 0) return;
    // A sprite that is not owned can be looked at but not taken into battle, so it is refused here
    // before the waiting overlay appears.
    if (!owned(picked)) {
        SceneUtil::toast(SceneUtil::str(TEXT_NOT_USABLE));
        return;
    }
    DialogWaiting::show();
    GamePresenceManager::getInstance()->onReqChoseSprite(picked, true);
}

// Hides the given button and shows the partner stored in its user data, so it works in both
// directions.
void SceneDialogSelectRole::swapButtons(engine::Node* hide)
{
    hide->setVisible(false);
    if (auto* other = static_cast<engine::Node*>(hide->getUserData())) other->setVisible(true);
}

void SceneDialogSelectRole::onClickLock(engine::Node* button)
{
    if (!button) return;
    GameFlowLinks::playEffect(SOUND_CLICK);
    // The buttons change at once, without waiting for a reply. The request goes out only when a
    // sprite has been picked.
    swapButtons(button);
    if (getPickedSpriteId() >= 0) GamePresenceManager::getInstance()->onReqChoseSprite(getPickedSpriteId(), true);
}

void SceneDialogSelectRole::onClickUnLock(engine::Node* button)
{
    if (!button) return;
    GameFlowLinks::playEffect(SOUND_CLICK);
    swapButtons(button);
    // Sends the same sprite again with false, which turns the locked choice back into a
    // provisional one.
    if (getPickedSpriteId() >= 0) GamePresenceManager::getInstance()->onReqChoseSprite(getPickedSpriteId(), false);
}

// Other modes have no seat cards, so the reply is ignored there. In team mode the card of the user
// named in the reply is redrawn; a user who had no seat when the column was built matches nothing.
bool SceneDialogSelectRole::onChoseSprite(const qv::rsp_chose_spirite& rsp)
{
    if (GamePresenceManager::getInstance()->getModelId() != TEAM_MODE) return true;
    for (int i = 0; i < SEATS; ++i) {
        if (seatUsers[static_cast<size_t>(i)] != rsp.choseuserid()) continue;
        SelectRoleCard::showSeatPick(seatCards[static_cast<size_t>(i)], rsp.choseuserid(), CARD_HEAD_MARGIN);
        break;
    }
    return true;
}

int SceneDialogSelectRole::numberOfCellsInTableView(engine::TableView*)
{
    // Rounded up so that an odd last sprite gets its own row: 7 sprites give (7 + 1) / 2 = 4 rows.
    return (GameRoleManager::getInstance()->getSpriteCount() + 1) / 2;
}

engine::Size SceneDialogSelectRole::cellSizeForTable(engine::TableView* table)
{
    // Rows are as wide as the table's view; without a table the width is 0.
    return engine::Size(table ? table->getViewSize().width : 0, CELL_HEIGHT);
}

engine::TableViewCell* SceneDialogSelectRole::tableCellAtIndex(engine::TableView* table, int idx)
{
    // A reused cell still holds the menu of its former row, so its children are removed before it
    // is filled again.
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::TableViewCell::create();
    const engine::Size size = cellSizeForTable(table);
    cell->setContentSize(size);
    MenuSimple* menu = MenuSimple::create(false);
    menu->setContentSize(size);
    menu->setPosition(0, 0);
    menu->ownerTableView = table;
    cell->addChild(menu);
    GameRoleManager* roles = GameRoleManager::getInstance();
    for (int i = 0; i < 2; ++i) {
        // Row `idx` holds sprites 2 * idx and 2 * idx + 1, so row 2 shows 4 and 5. With an odd
        // count the last row ends after its first item.
        const int index = 2 * idx + i;
        if (index >= roles->getSpriteCount()) break;
        QuorGameObjSprite* sprite = roles->getSpriteByIndex(index);
        if (!sprite) continue;
        engine::MenuItemSprite* item = makeListItem(sprite, owned(sprite->id), false);
        // Centres the items at a quarter and three quarters of the width: 100 and 300 in a row 400
        // wide. A null sprite leaves its half empty.
        item->setPosition(size.width / 4 + static_cast<float>(i) * size.width / 2, size.height / 2);
        menu->addChild(item);
    }
    return cell;
}
