// A row of the friends list: its layout, its field-by-field refresh and its buttons' visibility.
#include "dialog/friends/FriendRow.h"

#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItem.h"

#include "Widget/MenuSimple.h"
#include "core/GameComm.h"
#include "data/QuorGameObjFriend.h"
#include "dialog/friends/SocialParts.h"
#include "dialog/friends/SocialRules.h"
#include "msg_friend.pb.h"
#include "scene/SceneUtil.h"

#include <cstdio>

namespace {
// Builds one friend's row from a background, a framed head, two text lines, an online mark and a
// button menu, and keeps it current. init() makes the nodes once; afterwards show() rewrites the
// row for a record, and refresh() changes the parts a reply carries. Both use the same small
// helpers as init(). The buttons depend on the relation and are rebuilt by buildButtons(), while
// applyVisibility() shows or hides them by the delete mode and the gold flag. A press leaves
// through the stored callback.
constexpr int kTextAccept = 154;
constexpr int kTextRefuse = 155;
constexpr float kHeadScale = 0.7f;
}  // namespace

FriendRow* FriendRow::create(const QuorGameObjFriend& record, const engine::Size& size, engine::ScrollView* list,
                             bool deleteMode, OnButton onButton)
{
    // The nothrow form yields null when memory runs out; the test and the delete below both cope
    // with that. After init() the autorelease pool holds the row, so a caller must add it to a
    // parent or retain it.
    auto* row = new (std::nothrow) FriendRow();
    if (row && row->init(record, size, list, deleteMode, std::move(onButton))) {
        row->autorelease();
        return row;
    }
    delete row;
    return nullptr;
}

// The order of the steps matters: head and online mark are placed from the head frame, the id line
// takes its x from the nick, and the buttons need the menu. The fields are set first because
// setIdLine() and buildButtons() read them.
bool FriendRow::init(const QuorGameObjFriend& record, const engine::Size& size, engine::ScrollView* list,
                     bool deleteMode, OnButton onButton)
{
    if (!engine::Node::init()) return false;
    setTag(TAG_ROW);
    setContentSize(size);
    m_userId = record.userid;
    m_online = record.online;
    m_sendGold = record.sendgold;
    m_deleteMode = deleteMode;
    m_onButton = std::move(onButton);

    auto* background =
        engine::NineSliceSprite::createWithSpriteFrameName("comm_img_37.png", engine::Rect(55, 40, 5, 5));
    background->setContentSize(engine::Size(size.width - 10, BACKGROUND_HEIGHT));
    background->setPosition(size.width / 2, BACKGROUND_HEIGHT / 2);
    addChild(background, 0, TAG_BACKGROUND);
    m_background = background;
    const engine::Size bs = background->getContentSize();

    m_headFrame = SceneUtil::frameSprite(SocialParts::kHeadFrame);
    const engine::Size fs = m_headFrame->getContentSize();
    m_headFrame->setPosition(fs.width / 2 + 30, bs.height / 2);
    background->addChild(m_headFrame);
    setHead(record.iconid);
    setStatus(record.online);

    m_nick = SceneUtil::label(record.nick, 28);
    m_nick->enableOutline(engine::Color4B(15, 146, 213, 255), 2);
    m_nick->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_nick->setPosition(m_headFrame->getPositionX() + fs.width / 2 + 12,
                        bs.height / 2 + 2 + m_nick->getContentSize().height / 2);
    background->addChild(m_nick, 0, TAG_NICK);
    setIdLine(record.grade);

    m_menu = MenuSimple::create(true);
    if (!m_menu) return false;
    m_menu->ownerTableView = list;
    m_menu->keepSelected = false;
    m_menu->allowReselect = true;
    m_menu->setContentSize(bs);
    m_menu->setPosition(0, 0);
    background->addChild(m_menu, 1, TAG_MENU);
    buildButtons(record.relation, false);
    return true;
}

// Swaps the picture node for a new one at the centre of the frame. Its z-order of 1 keeps it above
// the frame and under the online mark, whichever of the two was replaced last.
void FriendRow::setHead(int iconId)
{
    engine::Vec2 at = m_headFrame->getPosition();
    if (m_head) m_head->removeFromParentAndCleanup(true);
    m_head = SocialParts::headPicture(iconId);
    m_head->setScale(kHeadScale);
    m_head->setPosition(at);
    m_background->addChild(m_head, 1, TAG_HEAD);
}

void FriendRow::setStatus(bool online)
{
    m_online = online;
    if (m_status) m_status->removeFromParentAndCleanup(true);
    m_status = SceneUtil::frameSprite(online ? "friend_staus1.png" : "friend_staus3.png");
    const engine::Size fs = m_headFrame->getContentSize();
    // The mark's centre lies 16 left of the frame's right edge and 18 above its bottom. For a
    // frame 80 wide centred at x 70, that gives 70 + 40 - 16 = 94.
    m_status->setPosition(m_headFrame->getPositionX() + fs.width / 2 - 16,
                          m_headFrame->getPositionY() - fs.height / 2 + 18);
    m_background->addChild(m_status, 2, TAG_STATUS);
}

// The label is made on the first call and only gets new text later. It prints m_userId, so that
// must be set before the call, and it is placed again each time because its height may differ.
void FriendRow::setIdLine(int grade)
{
    char text[160];
    std::snprintf(text, sizeof(text), "ID:%d  %s", m_userId, SocialParts::gradeName(grade).c_str());
    if (!m_idLine) {
        m_idLine = SceneUtil::label(text, 26);
        m_idLine->setTextColor(engine::Color4B(0, 93, 152, 255));
        m_idLine->setAnchorPoint(engine::Vec2(0, 0.5f));
        m_background->addChild(m_idLine, 0, TAG_ID_LINE);
    } else {
        m_idLine->setString(text);
    }
    const float bh = m_background->getContentSize().height;
    m_idLine->setPosition(m_nick ? m_nick->getPositionX() : 0, bh / 2 - 2 - m_idLine->getContentSize().height / 2);
}

engine::MenuItem* FriendRow::getButton(int tag) const
{
    return static_cast<engine::MenuItem*>(m_menu->getChildByTag(tag));
}

// The callback reads m_userId when the button is pressed, not when it is made. A row reused by
// show() therefore reports its present friend without new callbacks.
engine::MenuItem* FriendRow::imageButton(const char* frame, int tag)
{
    engine::MenuItem* item = SceneUtil::scaleButton(frame, [this, tag](engine::Node*) {
        if (m_onButton) m_onButton(tag, m_userId);
    });
    m_menu->addChild(item, 0, tag);
    return item;
}

engine::MenuItem* FriendRow::textButton(int textId, const engine::Color4B& colour, int tag)
{
    engine::Label* text = SceneUtil::label(SceneUtil::str(textId), 28);
    text->setTextColor(colour);
    engine::MenuItem* item = engine::MenuItem::create([this, tag](engine::Ref*) {
        if (m_onButton) m_onButton(tag, m_userId);
    });
    item->setContentSize(text->getContentSize());
    text->setPosition(item->getContentSize().width / 2, item->getContentSize().height / 2);
    item->addChild(text);
    m_menu->addChild(item, 0, tag);
    return item;
}

// The item is twice as wide as its icon and as high as the menu, with the icon in the half next to
// the anchor. An icon 40 wide gives an item of 80, the icon centred at 60 when it is at the right
// and at 20 otherwise.
engine::MenuItem* FriendRow::iconItem(const char* frame, int tag, bool iconAtRight)
{
    engine::Sprite* icon = SceneUtil::frameSprite(frame);
    const engine::Size is = icon->getContentSize();
    const float mh = m_menu->getContentSize().height;
    engine::MenuItem* item = engine::MenuItem::create([this, tag](engine::Ref*) {
        if (m_onButton) m_onButton(tag, m_userId);
    });
    item->setContentSize(engine::Size(2 * is.width, mh));
    item->setAnchorPoint(engine::Vec2(iconAtRight ? 1.0f : 0.0f, 0.5f));
    icon->setPosition(iconAtRight ? 2 * is.width - is.width / 2 : is.width / 2, mh / 2);
    item->addChild(icon);
    m_menu->addChild(item, 0, tag);
    return item;
}

void FriendRow::buildButtons(int relation, bool refreshed)
{
    // The old relation's buttons go first, since a leftover with the same tag could be found by
    // getChildByTag() in place of the new one. The delete button is not in this list and survives
    // a rebuild.
    for (int tag : {TAG_CHAT, TAG_GOLD, TAG_ACCEPT, TAG_REFUSE})
        if (engine::Node* old = m_menu->getChildByTag(tag)) m_menu->removeChild(old, true);
    const engine::Size ms = m_menu->getContentSize();
    float leftX = 0, rightX = 0;
    if (relation == SocialRules::kRelationAsked) {
        // A request that arrives with the list has picture buttons; one a reply turns into a request
        // gets text buttons.
        engine::MenuItem* refuse = refreshed ? textButton(kTextRefuse, engine::Color4B(255, 0, 0, 255), TAG_REFUSE)
                                             : imageButton("friend_img_x.png", TAG_REFUSE);
        engine::MenuItem* accept = refreshed ? textButton(kTextAccept, engine::Color4B(0, 255, 0, 255), TAG_ACCEPT)
                                             : imageButton("friend_img_g.png", TAG_ACCEPT);
        const float rw = refuse->getContentSize().width, aw = accept->getContentSize().width;
        // For picture buttons 50 wide in a menu 600 wide, refuse is centred at 600 - 130 + 25 =
        // 495 and accept at 495 + 25 + 35 + 25 = 580.
        refuse->setPosition(ms.width - (refreshed ? 140 : 130) + rw / 2, ms.height / 2);
        accept->setPosition(refuse->getPositionX() + rw / 2 + (refreshed ? 20 : 35) + aw / 2, ms.height / 2);
        leftX = refuse->getPositionX();
        rightX = accept->getPositionX();
    } else {
        engine::MenuItem* gold = iconItem("friend_gold.png", TAG_GOLD, true);
        // Gold is anchored at its right edge and chat at its left, so these positions are edges:
        // 510 and 530 in a menu 600 wide. The delete button is then centred between them, at 520.
        gold->setPosition(ms.width - 90, ms.height / 2);
        engine::MenuItem* chat = iconItem("friend_chat.png", TAG_CHAT, false);
        chat->setPosition(gold->getPositionX() + 20, ms.height / 2);
        leftX = gold->getPositionX();
        rightX = chat->getPositionX();
    }
    if (!m_menu->getChildByTag(TAG_DELETE)) {
        engine::MenuItem* remove = imageButton("friend_delete.png", TAG_DELETE);
        remove->setPosition((leftX + rightX) / 2, ms.height / 2);
    }
    // New buttons start out visible, so the delete mode and the gold flag must be applied after
    // each rebuild.
    applyVisibility();
}

void FriendRow::applyVisibility()
{
    auto show = [this](int tag, bool visible) {
        if (engine::Node* button = m_menu->getChildByTag(tag)) button->setVisible(visible);
    };
    show(TAG_DELETE, m_deleteMode);
    show(TAG_CHAT, !m_deleteMode);
    show(TAG_ACCEPT, !m_deleteMode);
    show(TAG_REFUSE, !m_deleteMode);
    show(TAG_GOLD, !m_deleteMode && !m_sendGold && !GameComm::isApply());
}

void FriendRow::setDeleteMode(bool on)
{
    m_deleteMode = on;
    applyVisibility();
}

// The id and the flags are stored before the helpers run, because setIdLine() prints the id and
// buildButtons() ends by reading the flags.
void FriendRow::show(const QuorGameObjFriend& record, bool deleteMode, bool textButtons)
{
    m_userId = record.userid;
    m_sendGold = record.sendgold;
    m_deleteMode = deleteMode;
    setHead(record.iconid);
    setStatus(record.online);
    m_nick->setString(record.nick);
    setIdLine(record.grade);
    // Placed afresh between the new buttons, as on a new row.
    if (engine::Node* remove = m_menu->getChildByTag(TAG_DELETE)) m_menu->removeChild(remove, true);
    buildButtons(record.relation, textButtons);
}

// The entry tells which fields changed, while the values come from the record. A changed relation
// brings text buttons; an entry with only the online field replaces the mark and leaves the rest
// untouched.
void FriendRow::refresh(const qv::obj_friend& entry, const QuorGameObjFriend& record)
{
    if (entry.has_relation()) buildButtons(record.relation, true);
    if (entry.has_nick()) m_nick->setString(record.nick);
    if (entry.has_iconid()) setHead(record.iconid);
    if (entry.has_grade()) setIdLine(record.grade);
    if (entry.has_sendgold()) {
        m_sendGold = record.sendgold;
        applyVisibility();
    }
    if (entry.has_online()) setStatus(record.online);
}
