// The world chat panel: its lines, their taps, posting and the scroll position as lines arrive.
#include "dialog/friends/DialogWorldMsg.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "Widget/MenuSimple.h"
#include "Widget/WidgetRichText.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameLobbyLink.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerInviteManager.h"
#include "data/QuorGameObjWorldMsg.h"
#include "dialog/LobbyIds.h"
#include "dialog/friends/DialogNewAddFriend.h"
#include "dialog/friends/InviteRoad.h"
#include "dialog/friends/SocialParts.h"
#include "dialog/friends/SocialRules.h"
#include "scene/SceneUtil.h"

#include <algorithm>

namespace {

// Shows world chat as a table of ready-made items, each paired with a small copy of the message
// data that its taps need. Items and copies sit in two queues, oldest first, which must grow and
// shrink together, while m_total follows the sum of the item heights for scrolling. Lines come
// first from the chat manager's history and then one by one from its world delegate, and the
// oldest are dropped beyond the limit. The table asks the panel for count, sizes and cells, and
// its cells only borrow the items. Taps lead to a friend request, a team invitation or a request
// to join.
constexpr int kTextJoinSent = 91;
constexpr int kTextHint = 351;
constexpr int kTextInvite = 366;
constexpr int kTextInTeam = 367;
constexpr int kTextAlreadyFriend = 376;
constexpr const char* kHeadName = "head";
constexpr const char* kBubbleName = "bubble";
constexpr const char* kHeadButtonName = "head button";
constexpr const char* kJoinButtonName = "join button";
constexpr const char* kMenuName = "menu";

engine::NineSliceSprite* nine(const char* frame, const engine::Rect& caps, const engine::Size& size)
{
    auto* sprite = engine::NineSliceSprite::createWithSpriteFrameName(frame, caps);
    sprite->setContentSize(size);
    return sprite;
}

// Null while there is no main layer, so callers have to test the result before they use it.
engine::Node* dialogLayer()
{
    GameLobbyLink* lobby = GameComm::getMainLayer();
    return lobby ? lobby->getDialogLayer() : nullptr;
}

// Judged only by whether a child with the team tag is in the dialog layer; without a lobby the
// answer is false.
bool teamRoomOpen()
{
    engine::Node* layer = dialogLayer();
    return layer && layer->getChildByTag(TAG_DIALOG_TEAM);
}

}  // namespace

DialogWorldMsg* DialogWorldMsg::create()
{
    return engine::createAutoreleased<DialogWorldMsg>();
}

// Keeps to one panel per dialog layer by looking for the tag first. Both paths end in
// runEnterAction(), so a second call starts the entrance of the existing panel again and does not
// stack another on top. Null means that there is no layer or that set-up failed.
DialogWorldMsg* DialogWorldMsg::open()
{
    engine::Node* layer = dialogLayer();
    if (!layer) return nullptr;
    auto* panel = dynamic_cast<DialogWorldMsg*>(layer->getChildByTag(TAG_DIALOG_WORLD_MSG));
    if (!panel) {
        panel = create();
        if (!panel) return nullptr;
        panel->setTag(TAG_DIALOG_WORLD_MSG);
        // One full width to the left of the layer's edge, so the panel starts out of sight. The
        // width is known only after set-up, which create() has finished by now.
        panel->setPosition(-panel->getContentSize().width, 0);
        GameComm::addDialogSceneToMainLayer(panel);
    }
    panel->runEnterAction();
    return panel;
}

// Gives back the reference that createWorldMsgItem() took on each item still held; dropOldest()
// has already done so for the others.
DialogWorldMsg::~DialogWorldMsg()
{
    for (engine::Node* item : m_items) item->release();
}

bool DialogWorldMsg::initItem()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Made before the panel itself because its width decides the panel's: a title 500 wide gives a
    // panel of 516. It gets its parent in initFrame().
    engine::Sprite* title = SceneUtil::frameSprite("chat_titlebg1.png");
    const engine::Size size(title->getContentSize().width + 16, win.height * 0.85f);
    if (!initSidePanel(size, Edge::Left, BackKey::PassThrough, false)) return false;
    listenTo(&PlayerChatManager::appendWorldDelegate, &PlayerChatManager::removeWorldDelegate,
             MakeDelegate(this, &DialogWorldMsg::onRspWorldChat));
    // The order matters: initFrame() creates the background and title, initLines() measures from
    // the title, and both later steps add their nodes to the background.
    initFrame(size, title);
    initLines(size);
    if (!initInput(size)) return false;
    // Read once during set-up and used by onClickIcon() later, so a team room opened afterwards
    // does not change what a head tap does in this panel.
    m_captainMode = teamRoomOpen() && PlayerInviteManager::getInstance()->isCaptain();
    return true;
}

void DialogWorldMsg::initFrame(const engine::Size& size, engine::Sprite* title)
{
    const engine::Size ts = title->getContentSize();
    m_background = nine("chat_bg.png", engine::Rect(20, 20, 46, 50), size);
    m_background->setPosition(size.width / 2, size.height / 2);
    addChild(m_background);
    title->setPosition(size.width / 2, size.height - ts.height / 2 - 5);
    m_background->addChild(title, 1);
    m_title = title;
    engine::Sprite* plate = SceneUtil::frameSprite("chat_titlebg.png");
    plate->setPosition(ts.width / 2, ts.height - plate->getContentSize().height / 2);
    title->addChild(plate);
    engine::Sprite* name = SceneUtil::frameSprite("chat_title.png");
    name->setPosition(plate->getContentSize().width / 2, plate->getContentSize().height / 2);
    plate->addChild(name);
}

void DialogWorldMsg::initLines(const engine::Size& size)
{
    const float titleBottom = m_title->getPositionY() - m_title->getContentSize().height / 2;
    // The area starts 5 below the title and always ends 80 above the panel's bottom. With the
    // title's lower edge at 500 it is 415 high and runs from 495 down to 80, which leaves the
    // input row its room.
    const engine::Size as(size.width - 30, titleBottom - 75 - 10);
    m_lineArea = nine("chat_bg1.png", engine::Rect(15, 15, 6, 6), as);
    m_lineArea->setPosition(size.width / 2, titleBottom - 5 - as.height / 2);
    m_background->addChild(m_lineArea);

    // The table comes first, so that every item's menu is bounded by it from the start.
    const engine::Size vs(as.width - 25, as.height - 10);
    m_table = engine::TableView::create(this, vs);
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setPosition(size.width / 2 - vs.width / 2, size.height / 2 - vs.height / 2);
    m_background->addChild(m_table, 1);
    PlayerChatManager* chat = PlayerChatManager::getInstance();
    // A history of 120 lines with a limit of 50 would start at index 70. For a shorter history the
    // signed subtraction goes below zero and max() makes it 0.
    const int count = chat->getWorldMsgCount();
    // The history may hold more lines than pushes keep; the panel shows the newest of them.
    for (int i = std::max(0, count - static_cast<int>(MAX_LINES)); i < count; ++i)
        if (const QuorGameObjWorldMsg* line = chat->getWorldMsgByIndex(i))
            m_total += createWorldMsgItem(vs, *line)->getContentSize().height;
    // The items were made without telling the table, so this one reload lets it ask for their
    // count and sizes. The offset is set afterwards from the total summed up in the loop.
    m_table->reloadData();
    m_table->setContentOffset(engine::Vec2(0, SocialRules::listOffsetFor(m_total, vs.height)));
}

bool DialogWorldMsg::initInput(const engine::Size& size)
{
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(size);
    menu->setPosition(0, 0);
    m_background->addChild(menu, 2);

    const engine::Size is(340, 43);
    m_inputFrame = nine("chat_inputbg.png", engine::Rect(15, 15, 13, 13), is);
    m_inputFrame->setPosition(is.width / 2 + 20, 42);
    m_background->addChild(m_inputFrame, 1);
    m_edit = engine::EditBox::create(is, engine::NineSliceSprite::createWithSpriteFrameName("comm_input_bg.png"));
    if (!m_edit) return false;
    m_edit->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_edit->setPosition(is.width / 2, is.height / 2);
    m_edit->setText("");
    m_edit->setFontName(SceneUtil::FONT);
    m_edit->setFontSize(24);
    m_edit->setFontColor(engine::Color3B(0, 0, 0));
    m_edit->setInputMode(engine::EditBox::InputMode::SingleLine);
    m_edit->setPlaceHolder(SceneUtil::str(kTextHint));
    m_edit->setReturnType(engine::EditBox::ReturnType::Done);
    m_edit->setMaxLength(MAX_LINE_LENGTH);
    m_inputFrame->addChild(m_edit);

    engine::MenuItem* send =
        SceneUtil::scaleButton("chat_send.png", [this](engine::Node* sender) { onClickSend(sender); });
    // Halfway between the input's right edge, 20 + 340 = 360, and the panel's right edge. In a
    // panel 500 wide that is 250 + 180 = 430.
    send->setPosition(size.width / 2 + (m_inputFrame->getPositionX() + is.width / 2) / 2, m_inputFrame->getPositionY());
    menu->addChild(send);
    m_send = send;
    return true;
}

// Creates and measures the pieces of a line without placing them, because the item's height has to
// be known before anything can be aligned to its top. The pieces have no parent yet;
// createWorldMsgItem() passes them on to placeParts() in the same call.
DialogWorldMsg::ItemParts DialogWorldMsg::makeParts(float width, const QuorGameObjWorldMsg& line)
{
    ItemParts parts;
    // Both conditions must hold. A line with a sender but a type other than 0 is drawn like one
    // without a sender: fixed icon, red text and no grade.
    const bool player = line.fromuid != 0 && line.type == 0;
    parts.name = SceneUtil::label("[" + line.nick + "] ", 20);
    // placeParts() measures the grade label for every line, so other lines get a blank one and not
    // a null.
    parts.grade = SceneUtil::label(player ? SocialParts::gradeName(line.grade) : " ", 20);
    parts.grade->setTextColor(engine::Color4B(255, 255, 0, 255));
    std::string text;
    engine::Color3B colour(0, 0, 0);
    if (player) {
        parts.name->setTextColor(engine::Color4B(255, 255, 255, 255));
        parts.head = SocialParts::headPicture(line.iconid);
        // What a player typed shows as typed; only the invitation's own caption is added to it.
        text = SocialRules::plainText(line.msg);
        if (line.isInvite) {
            colour = engine::Color3B(32, 70, 255);
            text += std::string(" [") + SceneUtil::str(kTextInvite) + "]";
        }
    } else {
        parts.head = SceneUtil::frameSprite("xt_icon.png");
        parts.name->setTextColor(engine::Color4B(191, 0, 18, 255));
        colour = engine::Color3B(191, 0, 18);
        // Goes into the rich text as it is, without the plainText() step that a player's message
        // takes.
        text = line.msg;
    }
    parts.text = WidgetRichText::create(text.c_str(), engine::Size(std::max(1.0f, width - 200), 0), 0, SceneUtil::FONT,
                                        20, colour, 1);
    parts.textSize = parts.text ? parts.text->getContentSize() : engine::Size();
    const float headSourceWidth = parts.head->getContentSize().width;
    // A picture twice as wide as HEAD_WIDTH gets a scale of 0.5; the test avoids a division by
    // zero for an empty one. The content size does not change with the scale, hence the multiplied
    // headSize that layout and tap area use.
    parts.head->setScale(headSourceWidth > 0 ? HEAD_WIDTH / headSourceWidth : 1);
    parts.headSize = engine::Size(parts.head->getContentSize().width * parts.head->getScaleX(),
                                  parts.head->getContentSize().height * parts.head->getScaleY());
    // The taller of text column and head wins. A name 24 high, a text of 50 and a head of 70 give
    // max(24 + 5 + 50 + 40, 80) = 119.
    parts.height =
        std::max(parts.name->getContentSize().height + 5 + parts.textSize.height + 40, parts.headSize.height + 10);
    return parts;
}

// Places the pieces from the item's top downwards, mirrored for the player's own lines, and hands
// them to the item. The bubble is returned because addTapAreas() needs its place and size for the
// join button.
engine::Node* DialogWorldMsg::placeParts(engine::Node* item, const ItemParts& parts, bool mine, float W)
{
    const engine::Size hs = parts.headSize, ts = parts.textSize;
    const engine::Size ns = parts.name->getContentSize(), gs = parts.grade->getContentSize();
    const float height = parts.height;
    engine::Sprite* head = parts.head;
    engine::Label* name = parts.name;
    engine::Label* grade = parts.grade;
    engine::NineSliceSprite* bubble = nullptr;
    const float labelsBottom = height - std::max(ns.height, gs.height);
    if (mine) {
        head->setPosition(W - hs.width / 2 - 5, height - hs.height / 2 - 3);
        // Works outwards from the head: the grade is placed from the head and the name from the
        // grade, so these lines cannot change places. On the other side the name comes next to the
        // head and the grade after it.
        grade->setPosition(head->getPositionX() - hs.width / 2 - 10 - gs.width / 2, height - gs.height / 2);
        name->setPosition(grade->getPositionX() - gs.width / 2 - 5 - ns.width / 2, grade->getPositionY());
        const engine::Size bs(std::max(ts.width + 50, 65.0f), std::max(ts.height + 20, 50.0f));
        bubble = nine("chat_rightbg.png", engine::Rect(20, 25, 5, 5), bs);
        // Lines up the bubble's right edge with the grade's right edge, so that a longer text
        // grows to the left, away from the head.
        bubble->setPosition(grade->getPositionX() + gs.width / 2 - bs.width / 2, labelsBottom - 2 - bs.height / 2);
    } else {
        head->setPosition(hs.width / 2 + 5, height - hs.height / 2 - 3);
        name->setPosition(head->getPositionX() + hs.width / 2 + 10 + ns.width / 2, height - ns.height / 2);
        grade->setPosition(name->getPositionX() + ns.width / 2 + 2 + gs.width / 2, name->getPositionY());
        const engine::Size bs(std::max(ts.width + 50, 50.0f), std::max(ts.height + 20, 50.0f));
        bubble = nine("chat_leftbg.png", engine::Rect(20, 25, 5, 5), bs);
        bubble->setPosition(name->getPositionX() - ns.width / 2 + bs.width / 2, labelsBottom - 2 - bs.height / 2);
    }
    head->setName(kHeadName);
    item->addChild(head);
    engine::Sprite* frame = SceneUtil::frameSprite(SocialParts::kHeadFrame);
    const float frameWidth = frame->getContentSize().width;
    // Makes the frame 8 wider than the scaled head, 4 on each side; the order of -1 below then
    // puts it behind the head.
    frame->setScale(frameWidth > 0 ? (hs.width + 8) / frameWidth : 1);
    frame->setPosition(head->getPosition());
    item->addChild(frame, -1);
    item->addChild(name);
    item->addChild(grade);
    bubble->setName(kBubbleName);
    item->addChild(bubble);
    if (parts.text) {
        parts.text->setPosition(20, bubble->getContentSize().height / 2 - ts.height / 2);
        bubble->addChild(parts.text);
    }
    return bubble;
}

// The callbacks keep the bare `line` pointer, so it must be the panel's own copy and must live as
// long as the menu can be tapped.
void DialogWorldMsg::addTapAreas(engine::Node* item, const ItemParts& parts, engine::Node* bubble, const Line* line)
{
    // Owned by the table: a part scrolled out of the view answers no tap.
    auto* menu = MenuSimple::create(true);
    menu->ownerTableView = m_table;
    menu->keepSelected = false;
    menu->allowReselect = true;
    menu->setContentSize(item->getContentSize());
    menu->setPosition(0, 0);
    menu->setName(kMenuName);
    item->addChild(menu, 1);
    engine::MenuItem* headButton = engine::MenuItem::create(
        [this, line](engine::Ref* sender) { onClickIcon(*line, static_cast<engine::Node*>(sender)); });
    // The button has no picture to take a size from, so it gets the scaled size of the head it
    // covers.
    headButton->setContentSize(parts.headSize);
    headButton->setPosition(parts.head->getPosition());
    headButton->setName(kHeadButtonName);
    menu->addChild(headButton);
    // Only invitations get this second area, laid over the whole bubble; for other lines
    // joinButtonOf() returns null.
    if (line->isInvite) {
        engine::MenuItem* join = engine::MenuItem::create([this, line](engine::Ref*) { onClickJoinTeam(*line); });
        join->setContentSize(bubble->getContentSize());
        join->setPosition(bubble->getPosition());
        join->setName(kJoinButtonName);
        menu->addChild(join);
    }
}

// Builds an item and appends it and its data copy to the two queues. It does not tell the table or
// change m_total: both callers do that themselves.
engine::Node* DialogWorldMsg::createWorldMsgItem(const engine::Size& size, const QuorGameObjWorldMsg& line)
{
    // The taps come long after this call, so they work on a copy and do not depend on how long the
    // caller keeps the message.
    auto copy = std::make_unique<Line>();
    copy->fromuid = line.fromuid;
    copy->nick = line.nick;
    copy->isInvite = line.isInvite;
    copy->roomid = line.roomid;

    const ItemParts parts = makeParts(size.width, line);
    engine::Node* item = engine::Node::create();
    item->setContentSize(engine::Size(size.width, parts.height));
    item->setUserData(copy.get());
    engine::Node* bubble = placeParts(item, parts, line.fromuid == SocialParts::ownUserId(), size.width);
    addTapAreas(item, parts, bubble, copy.get());
    // The panel's own reference keeps an item alive while no cell shows it.
    item->retain();
    m_items.push_back(item);
    // Moving the unique_ptr leaves the Line at its address, so the pointers held by the item and
    // its callbacks stay valid.
    m_lines.push_back(std::move(copy));
    return item;
}

// Needs at least one item. Both queues are shortened before the table removes its cell, so a count
// or size it asks for meanwhile already fits the new state. The caller takes the returned height
// off m_total.
float DialogWorldMsg::dropOldest()
{
    engine::Node* item = m_items.front();
    m_items.pop_front();
    std::unique_ptr<Line> line = std::move(m_lines.front());
    m_lines.pop_front();
    if (m_table) m_table->removeCellAtIndex(0);
    // Read before release(), which may destroy the item.
    const float height = item->getContentSize().height;
    // The item leaves its (recycled) cell before its line goes: its taps point at that line.
    item->removeFromParentAndCleanup(true);
    item->release();
    return height;
}

engine::Node* DialogWorldMsg::headOf(engine::Node* item)
{
    return item ? item->getChildByName(kHeadName) : nullptr;
}

engine::Node* DialogWorldMsg::bubbleOf(engine::Node* item)
{
    return item ? item->getChildByName(kBubbleName) : nullptr;
}

engine::Node* DialogWorldMsg::headButtonOf(engine::Node* item)
{
    engine::Node* menu = item ? item->getChildByName(kMenuName) : nullptr;
    return menu ? menu->getChildByName(kHeadButtonName) : nullptr;
}

engine::Node* DialogWorldMsg::joinButtonOf(engine::Node* item)
{
    engine::Node* menu = item ? item->getChildByName(kMenuName) : nullptr;
    return menu ? menu->getChildByName(kJoinButtonName) : nullptr;
}

// Reads back the pointer stored when the item was made; it is valid only until dropOldest()
// removes that line.
const DialogWorldMsg::Line* DialogWorldMsg::lineOf(engine::Node* item)
{
    return item ? static_cast<const Line*>(item->getUserData()) : nullptr;
}

int DialogWorldMsg::numberOfCellsInTableView(engine::TableView*)
{
    return static_cast<int>(m_items.size());
}

engine::Size DialogWorldMsg::tableCellSizeForIndex(engine::TableView*, int idx)
{
    // An index outside the queue gets an empty size instead of reaching past its end.
    if (idx < 0 || idx >= static_cast<int>(m_items.size())) return engine::Size::ZERO;
    return m_items[static_cast<size_t>(idx)]->getContentSize();
}

engine::TableViewCell* DialogWorldMsg::tableCellAtIndex(engine::TableView* table, int idx)
{
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // The cells borrow the items: taking one out keeps it whole for the next cell that shows it.
    while (!cell->getChildren().empty()) cell->getChildren().back()->removeFromParentAndCleanup(false);
    cell->setUserData(nullptr);
    // The cell has been emptied by now, so an index out of range yields a blank cell and not the
    // line it showed before.
    if (idx < 0 || idx >= static_cast<int>(m_items.size())) return cell;
    engine::Node* item = m_items[static_cast<size_t>(idx)];
    // The item may still hang in another cell, and a node can have only one parent. Taking it out
    // without cleanup leaves it usable here.
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    item->setPosition(0, 0);
    cell->addChild(item);
    cell->setUserData(item->getUserData());
    return cell;
}

bool DialogWorldMsg::onRspWorldChat(void* arg)
{
    const auto* line = static_cast<const QuorGameObjWorldMsg*>(arg);
    // Lines that arrive while the panel slides out are not added, and false is returned for them
    // as for a null argument.
    if (!line || getSlide() == Slide::Out) return false;
    const engine::Size vs = m_table->getViewSize();
    // Taken before the table changes, because inserting and removing cells may move the content.
    const engine::Vec2 old = m_table->getContentOffset();
    const float itemHeight = createWorldMsgItem(vs, *line)->getContentSize().height;
    m_total += itemHeight;
    // The new item is already in the queue, so its index is the size less one: with 30 items it is
    // cell 29.
    m_table->insertCellAtIndex(static_cast<int>(m_items.size()) - 1);
    while (m_items.size() > MAX_LINES) m_total -= dropOldest();
    // Set once the surplus lines are gone, so that m_total is final. The sideways offset is kept,
    // and the new height is derived from where the player was before the line came.
    m_table->setContentOffset(
        engine::Vec2(old.x, SocialRules::worldOffsetAfterLine(old.y, itemHeight, m_total, vs.height)));
    return true;
}

// A text of nothing but spaces brings up the hint instead of a request. The box is emptied in both
// cases.
void DialogWorldMsg::onClickSend(engine::Node*)
{
    const std::string text = m_edit->getText();
    if (GameComm::checkOnlySpace(text.c_str()))
        SceneUtil::toast(SceneUtil::str(kTextHint));
    else
        PlayerChatManager::getInstance()->onReqWorldChat(text.c_str());
    m_edit->setText("");
}

// The decision lies in SocialRules::headTapAction(), which weighs the sender, the player's own id,
// the captain mode and the friendship; this method only carries it out. Friendship is looked up at
// the tap, so a friend gained since the line arrived counts.
void DialogWorldMsg::onClickIcon(const Line& line, engine::Node* headItem)
{
    switch (SocialRules::headTapAction(line.fromuid, SocialParts::ownUserId(), m_captainMode,
                                       SocialParts::isFriend(line.fromuid))) {
    case SocialRules::HeadTap::Nothing:
        return;
    case SocialRules::HeadTap::Invite: {
        const engine::Vec2 corner = headItem->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Size s = headItem->getContentSize();
        // The point passed is the middle of the head area's right edge in world coordinates: a
        // corner at (40, 300) and a size of 60 by 60 give (100, 330).
        InviteRoad::openInvitePopup(line.fromuid, line.nick.c_str(), corner.x + s.width, corner.y + s.height / 2);
        return;
    }
    case SocialRules::HeadTap::AlreadyFriend:
        SceneUtil::toast(SceneUtil::str(kTextAlreadyFriend));
        return;
    case SocialRules::HeadTap::AddFriend:
        // The pointer to the nick has to last only through create(), which formats the name into
        // its label there and then.
        GameComm::addDialogSceneToMainLayer(DialogNewAddFriend::create(line.fromuid, line.nick.c_str()));
        return;
    }
}

void DialogWorldMsg::onClickJoinTeam(const Line& line)
{
    // Checked at the tap and not taken from m_captainMode, since the team room may have opened or
    // closed since the panel was built.
    if (teamRoomOpen()) {
        SceneUtil::toast(SceneUtil::str(kTextInTeam));
        return;
    }
    PlayerInviteManager::getInstance()->onReqApplyInvite(line.roomid);
    // Tells the player that the request went out; it does not wait for an answer.
    SceneUtil::toast(SceneUtil::str(kTextJoinSent));
}
