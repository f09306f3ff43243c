// The private chat panel: the conversation's bubbles, sending and receiving.
#include "dialog/friends/DialogChat.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

#include "Widget/WidgetRichText.h"
#include "app/GameFlowLinks.h"
#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameUser.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "data/QuorGameObjUser.h"
#include "dialog/LobbyIds.h"
#include "dialog/friends/SocialParts.h"
#include "dialog/friends/SocialRules.h"
#include "scene/SceneUtil.h"

#include <algorithm>
#include <cstdio>

namespace {
// Shows the stored conversation with one friend as a scrolling list of bubbles and keeps it up to
// date while the panel is open. Set-up builds the list and the input strip, turns each stored
// message into an item and subscribes to the chat service as its last step. Later messages take
// the same road through createChatItem(), and restack() alone gives the items their places.
// Sending adds no bubble of its own: the line goes to the chat manager, and a bubble follows when
// the message turns up among the new ones. m_items holds the list order that the stacking relies
// on.
constexpr int kTextTitleBefore = 92;
constexpr int kTextTitleAfter = 93;
constexpr int kTextHint = 94;
constexpr int kTextSend = 156;
constexpr const char* kBubbleName = "bubble";

// The caps rectangle marks the middle part that stretches, so the corners of the picture keep
// their shape at any size. The named frame has to be loaded already, because the sprite is sized
// straight away.
engine::NineSliceSprite* nine(const char* frame, const engine::Rect& caps, const engine::Size& size)
{
    auto* sprite = engine::NineSliceSprite::createWithSpriteFrameName(frame, caps);
    sprite->setContentSize(size);
    return sprite;
}
}  // namespace

DialogChat* DialogChat::create(const QuorGameObjFriend* friendRecord)
{
    DialogChat* panel = engine::createAutoreleased<DialogChat>(friendRecord);
    // Tagged here and not by the opener, so that every panel made through create() can be found in
    // the dialog layer.
    if (panel) panel->setTag(TAG_DIALOG_PRIVATE_CHAT);
    return panel;
}

bool DialogChat::initItem(const QuorGameObjFriend* friendRecord)
{
    if (!friendRecord) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Size size(PANEL_WIDTH, win.height - 25);
    if (!initSidePanel(size, Edge::Right, BackKey::Stop, false)) return false;
    // Only the id outlives this call; the nick is used once, for the title below, so the panel
    // does not depend on the record afterwards.
    m_friendId = friendRecord->userid;
    const int own = SocialParts::ownUserId();
    m_conversation = PlayerChatManager::getInstance()->getMessageByTwoUId(m_friendId, own);

    m_background = nine("comm_img_5.png", engine::Rect(100, 125, 20, 20), size);
    m_background->setPosition(size.width / 2, size.height / 2);
    addChild(m_background);

    engine::Sprite* bar = SceneUtil::frameSprite("comm_img_8.png");
    bar->setPosition(size.width / 2, size.height - bar->getContentSize().height / 2 - 15);
    m_background->addChild(bar);
    m_titleBar = bar;
    char title[512];
    // snprintf writes at most 511 bytes and a terminator, so a very long nick shortens the title
    // and can push out the words after it.
    std::snprintf(title, sizeof(title), "%s %s %s", SceneUtil::str(kTextTitleBefore), friendRecord->nick.c_str(),
                  SceneUtil::str(kTextTitleAfter));
    engine::Label* titleLabel = SceneUtil::label(title, 32);
    titleLabel->enableShadow(engine::Color4B(34, 138, 181, 255), engine::Size(2, -2));
    titleLabel->setPosition(bar->getContentSize().width / 2, 15);
    bar->addChild(titleLabel);

    // The sizes below follow from this one: the list background is 575 by 590, the strip 571 by
    // 66, and the scroll view 545 by 494, since 590 - 30 - 66 = 494.
    const engine::Size ls(size.width - 35, LIST_HEIGHT);
    m_listBackground = nine("comm_img_4.png", engine::Rect(50, 50, 4, 4), ls);
    m_listBackground->setPosition(size.width / 2, ls.height / 2 + 25);
    m_background->addChild(m_listBackground);

    const engine::Size ss(ls.width - 4, STRIP_HEIGHT);
    m_strip = nine("comm_img_43.png", engine::Rect(40, 10, 4, 4), ss);
    m_strip->setPosition(ls.width / 2, ss.height / 2 + 4);
    m_listBackground->addChild(m_strip, 1);

    const engine::Size vs(ls.width - 30, ls.height - 30 - ss.height);
    m_listContainer = engine::Node::create();
    // The width must be set before the first createChatItem(), which reads it to place heads and
    // limit text. The height stays 0 until restack() knows the items.
    m_listContainer->setContentSize(engine::Size(vs.width, 0));
    m_listView = engine::ScrollView::create(vs, m_listContainer);
    m_listView->setDirection(engine::ScrollView::Direction::Vertical);
    // This comes to x = 15 and y = 81, which leaves 15 free on the left, on the right and above
    // the view, and 15 between the view and the 66 high strip.
    m_listView->setPosition(ls.width / 2 - vs.width / 2, ss.height + 15);
    m_listBackground->addChild(m_listView);
    // The end of the conversation is the first null from getByIndex(); no count is asked for.
    for (int i = 0; QuorGameObjChat* message = m_conversation->getByIndex(i); ++i) {
        engine::Node* item = createChatItem(message);
        m_listContainer->addChild(item);
        m_items.push_back(item);
    }
    restack();

    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(ss);
    menu->setPosition(0, 0);
    m_strip->addChild(menu, 1);
    engine::MenuItem* send = SceneUtil::scaleButton(
        "comm_img_41.png", [this](engine::Node* sender) { onClickSend(sender); },
        SceneUtil::buttonLabel(SceneUtil::str(kTextSend), 22, engine::Color4B(47, 143, 3, 255)));
    send->setPosition(ss.width - send->getContentSize().width / 2 - 25, ss.height / 2);
    menu->addChild(send);
    m_send = send;

    // The 75 is three gaps of 25: left of the input, between input and button, and right of the
    // button. With a button 100 wide the input gets 571 - 75 - 100 = 396.
    const engine::Size is(ss.width - 75 - send->getContentSize().width, 42);
    engine::Node* input = nine("comm_img_42.png", engine::Rect(30, 20, 5, 2), is);
    input->setPosition(is.width / 2 + 25, ss.height / 2);
    m_strip->addChild(input);
    m_edit = engine::EditBox::create(engine::Size(is.width - 30, is.height),
                                     engine::NineSliceSprite::createWithSpriteFrameName("comm_input_bg.png"));
    if (!m_edit) return false;
    m_edit->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_edit->setPosition(is.width / 2, is.height / 2);
    m_edit->setFontName(SceneUtil::FONT);
    m_edit->setFontSize(26);
    m_edit->setFontColor(engine::Color3B(0, 94, 142));
    m_edit->setInputMode(engine::EditBox::InputMode::Any);
    m_edit->setReturnType(engine::EditBox::ReturnType::Done);
    m_edit->setMaxLength(MAX_LINE_LENGTH);
    m_edit->setPlaceHolder(SceneUtil::str(kTextHint));
    m_edit->setPlaceholderFontColor(engine::Color3B(125, 125, 125));
    input->addChild(m_edit);

    // Subscribed last, because onRspChat() needs the container, the scroll view and the friend's
    // id. A set-up that fails earlier leaves no subscription behind.
    listenTo(&PlayerChatManager::appendDelegate, &PlayerChatManager::removeDelegate,
             MakeDelegate(this, &DialogChat::onRspChat));
    return true;
}

void DialogChat::onEnter()
{
    SidePanel::onEnter();
    // The opener sets the starting place after create(); the slide starts from there.
    if (m_slideStarted) return;
    // Entering the stage can happen more than once for the same node; the flag keeps a later entry
    // from playing the slide again.
    m_slideStarted = true;
    runEnterAction();
}

engine::Node* DialogChat::bubbleOf(engine::Node* item)
{
    // The name is given in createChatItem(). An item whose sender was not found has no such child,
    // so the result is null for it as well as for a null item.
    return item ? item->getChildByName(kBubbleName) : nullptr;
}

// Builds one item from the message, with the head on the right for the player's own lines and on
// the left for the friend's. The item comes back without a parent or a place: the caller adds it
// to the container, appends it to m_items and calls restack().
engine::Node* DialogChat::createChatItem(QuorGameObjChat* message)
{
    // Set before the sender is looked up, so a message that ends as an empty item counts as read
    // too.
    message->isRead = 1;
    const float width = m_listContainer->getContentSize().width;
    engine::Node* item = engine::Node::create();
    engine::Sprite* frame = SceneUtil::frameSprite(SocialParts::kHeadFrame);
    const engine::Size fs = frame->getContentSize();
    item->addChild(frame);

    const int own = SocialParts::ownUserId();
    const bool mine = message->fromuid == own;
    int headId = 0;
    if (mine) {
        const QuorGameObjUser* profile = GameManager::getInstance()->getGameUser()->getGameUserdata();
        headId = profile ? profile->icon : 0;
    } else if (const QuorGameObjFriend* sender = PlayerFriendManager::getInstance()->getFriendByUid(message->fromuid)) {
        headId = sender->iconid;
    } else {
        // A sender who is not among the friends gets an item of height 0 without a bubble. It
        // still goes into m_items, but restack() gives it no room.
        item->setContentSize(engine::Size(width, 0));
        return item;
    }
    engine::Sprite* head = SocialParts::headPicture(headId);
    head->setScale(0.7f);
    head->setPosition(fs.width / 2, fs.height / 2);
    frame->addChild(head);

    // A bubble never reaches past the list: the text is at most as wide as what the head leaves.
    const float maxText = std::min(MAX_TEXT_WIDTH, width - fs.width - 9 - 45);
    // In a list 545 wide with a head frame of 100, the text may take min(675, 545 - 100 - 9 - 45)
    // = 391, where 9 is the gap to the head and 45 the bubble's side padding. The lower bound of 1
    // keeps the width positive in a very narrow list.
    WidgetRichText* text = WidgetRichText::create(
        SocialRules::plainText(message->msg).c_str(), engine::Size(std::max(1.0f, maxText), 0), 0, SceneUtil::FONT, 24,
        mine ? engine::Color3B(49, 112, 6) : engine::Color3B(11, 113, 160), 1);
    const engine::Size ts = text ? text->getContentSize() : engine::Size();
    // Padding first, then a least size: a text of 200 by 30 gives a bubble of 245 by 100, because
    // 30 + 25 stays below 100.
    const engine::Size bs(std::max(ts.width + 45, 110.0f), std::max(ts.height + 25, 100.0f));
    engine::NineSliceSprite* bubble = mine ? nine("comm_img_45.png", engine::Rect(10, 40, 10, 5), bs)
                                           : nine("comm_img_44.png", engine::Rect(35, 40, 10, 5), bs);
    bubble->setName(kBubbleName);
    if (text) {
        // The text is centred and then moved 5 away from the head's side, to the left in an own
        // bubble and to the right in the friend's.
        text->setPosition(bs.width / 2 - ts.width / 2 + (mine ? -5 : 5), bs.height / 2 - ts.height / 2);
        bubble->addChild(text);
    }
    // Head and bubble are both aligned to the item's top, so the extra 20 becomes the gap below
    // the bubble.
    const float height = bs.height + 20;
    item->setContentSize(engine::Size(width, height));
    const float frameX = mine ? width - fs.width / 2 : fs.width / 2;
    frame->setPosition(frameX, height - fs.height / 2);
    bubble->setPosition(mine ? frameX - fs.width / 2 - 9 - bs.width / 2 : frameX + fs.width / 2 + 9 + bs.width / 2,
                        height - bs.height / 2);
    item->addChild(bubble);
    return item;
}

// Positions are counted from the bottom, so the total is needed before the first item can be
// placed. Items of 120 and 140 make a container of 260, with the older one at y = 140 and the
// newer one at 0.
void DialogChat::restack()
{
    float height = 0;
    for (engine::Node* item : m_items) height += item->getContentSize().height;
    m_listContainer->setContentSize(engine::Size(m_listContainer->getContentSize().width, height));
    float top = height;
    for (engine::Node* item : m_items) {
        top -= item->getContentSize().height;
        item->setPosition(0, top);
    }
    const float viewHeight = m_listView->getViewSize().height;
    // The offset is worked out afresh from the total and the view height, so each restack gives up
    // the place the player had scrolled to.
    m_listView->setContentOffset(engine::Vec2(0, SocialRules::listOffsetFor(height, viewHeight)));
}

void DialogChat::onClickSend(engine::Node*)
{
    GameFlowLinks::playEffect(SOUND_CLICK);
    const std::string text = m_edit->getText();
    if (text.empty()) return;
    PlayerChatManager::getInstance()->onReqChat(m_friendId, text.c_str());
    m_edit->setText("");
}

// The argument is not used; the messages are read from the manager's newMessages. Each match is
// appended without a look at what is already shown, so that list must hold only messages this
// panel has not added yet.
bool DialogChat::onRspChat(void*)
{
    const int own = SocialParts::ownUserId();
    bool added = false;
    for (QuorGameObjChat* message : PlayerChatManager::getInstance()->newMessages) {
        // Both directions of the pair count. Messages of other conversations are skipped before
        // createChatItem(), so this panel does not mark them read.
        const bool between = (message->fromuid == m_friendId && message->touid == own) ||
                             (message->fromuid == own && message->touid == m_friendId);
        if (!between) continue;
        engine::Node* item = createChatItem(message);
        m_listContainer->addChild(item);
        m_items.push_back(item);
        added = true;
    }
    // One pass after the loop is enough for any number of new items, and without a match the
    // scroll position stays as it is.
    if (added) restack();
    return true;
}
