// The team room: its layout, the seats and the buttons. The invitation tabs are in
// SceneDialogTeamTabs.cpp.
#include "dialog/team/SceneDialogTeam.h"

#include "engine/Log.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/TableView.h"

#include "Widget/WidgetRichText.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameLobbyLink.h"
#include "core/GameManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerInviteManager.h"
#include "data/QuorGameObjModel.h"
#include "dialog/HeadSprite.h"
#include "dialog/LobbyIds.h"
#include "dialog/TabStrip.h"
#include "dialog/friends/DialogWorldMsg.h"
#include "dialog/team/TeamRoomLayout.h"
#include "msg_invite.pb.h"
#include "scene/SceneUtil.h"

namespace {

constexpr int TEXT_FREE_SEAT = 157;
constexpr int TEXT_ROOM_OF = 159;
constexpr int TEXT_SHOUT = 363;
constexpr int TEXT_SHOUT_TOO_SOON = 364;
constexpr int TEXT_SHOUT_OFFER = 365;
constexpr int TEXT_SENT = 91;
constexpr float kAvatarScale = 0.7f;

int ownUserId()
{
    return GameManager::getInstance()->getGameUser()->getUserId();
}

}  // namespace

SceneDialogTeam::SceneDialogTeam() = default;

SceneDialogTeam* SceneDialogTeam::create(int modeId)
{
    auto* room = new SceneDialogTeam();
    if (!room->init(modeId)) {
        delete room;
        return nullptr;
    }
    room->autorelease();
    room->setTag(TAG_DIALOG_TEAM);
    return room;
}

// Sets the seat count first, then builds in a fixed order: buildTitleBar stores the bar's height
// and buildButtons the button menu, and buildSeats measures its panel from both. The friend and
// nearby-player callbacks are registered last, once the room is laid out.
bool SceneDialogTeam::init(int modeId)
{
    m_modeId = modeId;
    const QuorGameObjModel* mode = GameHallManager::getInstance()->getModelById(modeId);
    // An unknown mode gives a room without seats. The count stays within 0 and kMaxSeats because
    // it bounds the index into m_seatUsers and the seat tags, of which onMenuCallback sets aside
    // kMaxSeats from TAG_SEAT_FIRST on.
    m_seatCount = mode ? mode->teammember : 0;
    if (m_seatCount > TeamRoomLayout::kMaxSeats) m_seatCount = TeamRoomLayout::kMaxSeats;
    if (m_seatCount < 0) m_seatCount = 0;
    if (!initModal(255, BackKey::Stop)) return false;
    useSheet("res/team_res");

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* background = engine::Sprite::create("res/main_bg1.jpg");
    if (background) {
        background->setPosition(win.width / 2, win.height / 2);
        addChild(background);
        GameComm::createUIEffect(background);
    }
    buildTitleBar();
    buildButtons();
    buildSeats();
    buildInvitePanel();

    listenTo(&PlayerFriendManager::appendFriendDelegate, &PlayerFriendManager::removeFriendDelegate,
             MakeDelegate(this, &SceneDialogTeam::onRspOptFriend));
    listenTo(&PlayerFriendManager::appendNearPlayerDelegate, &PlayerFriendManager::removeNearPlayerDelegate,
             MakeDelegate(this, &SceneDialogTeam::onRspNearPlayer));
    return true;
}

// Lays two copies of one image side by side from the right edge, the right one mirrored. In a 1280
// wide window with a 640 wide image the centres are 1280 - 320 = 960 and 1280 - 960 = 320, so they
// meet at 640. An empty sprite stands in for an image that does not load, so the rest still
// builds.
void SceneDialogTeam::buildTitleBar()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Sprite* right = engine::Sprite::create("other/commTitleBg.png");
    if (!right) right = engine::Sprite::create();
    const engine::Size ts = right->getContentSize();
    m_titleBarHeight = ts.height;
    right->setFlippedX(true);
    right->setPosition(win.width - ts.width / 2, win.height - ts.height / 2);
    addChild(right);
    engine::Sprite* left = engine::Sprite::create("other/commTitleBg.png");
    if (!left) left = engine::Sprite::create();
    left->setPosition(win.width - ts.width * 3 / 2, win.height - ts.height / 2);
    addChild(left);

    engine::Sprite* title = SceneUtil::frameSprite(TeamRoomLayout::modeLook(m_modeId).titleFrame);
    const engine::Size is = title->getContentSize();
    title->setPosition(is.width / 2, win.height - is.height / 2);
    addChild(title, 1);
    m_titleImage = title;
}

// The buttons here share one callback and are told apart by tag in onMenuCallback, so each needs
// its tag set. The menu covers the window from (0, 0), so the positions are window coordinates,
// which buildSeats relies on when it measures from the chat button.
void SceneDialogTeam::buildButtons()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(win);
    menu->setPosition(0, 0);
    addChild(menu, 1, TAG_BUTTON_MENU);
    m_buttonMenu = menu;
    auto onClick = [this](engine::Node* s) { onMenuCallback(s); };

    engine::MenuItem* help = SceneUtil::scaleButtonFile("other/help_n.png", onClick);
    help->setTag(TAG_HELP);
    help->setPosition(help->getContentSize().width / 2 + 15, 0.81f * win.height);
    menu->addChild(help);

    engine::MenuItem* leave = SceneUtil::scaleButton("comm_img_25.png", onClick);
    leave->setTag(TAG_LEAVE);
    const engine::Size ls = leave->getContentSize();
    leave->setPosition(win.width - 25 - ls.width / 2, win.height - 5 - ls.height / 2);
    menu->addChild(leave);

    engine::MenuItem* chat = SceneUtil::scaleButton("team_img_5.png", onClick);
    chat->setTag(TAG_WORLD_CHAT);
    const engine::Size cs = chat->getContentSize();
    chat->setPosition(20 + cs.width / 2, 10 + cs.height / 2);
    menu->addChild(chat);

    engine::Label* shoutLabel = SceneUtil::label(SceneUtil::str(TEXT_SHOUT), 30);
    engine::MenuItem* shoutButton = SceneUtil::scaleButton("comm_img_red.png", onClick, shoutLabel);
    shoutButton->setTag(TAG_SHOUT);
    const engine::Size ss = shoutButton->getContentSize();
    shoutButton->setPosition(20 + cs.width + 10 + ss.width / 2, chat->getPositionY());
    // Its visibility is the one the player had when the room opened.
    shoutButton->setVisible(PlayerInviteManager::getInstance()->isCaptain());
    menu->addChild(shoutButton);
}

void SceneDialogTeam::buildSeats()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::NineSliceSprite* panel =
        engine::NineSliceSprite::createWithSpriteFrameName("team_img_2.png", engine::Rect(400, 100, 10, 10));
    const float pw = SEAT_PANEL_WIDTH, ph = SEAT_PANEL_HEIGHT;
    panel->setContentSize(engine::Size(pw, ph));
    const float barBottom = win.height - m_titleBarHeight;
    const engine::Node* chat = m_buttonMenu->getChildByTag(TAG_WORLD_CHAT);
    const float chatTop = chat->getPositionY() + chat->getContentSize().height / 2;
    panel->setPosition(-20 + pw / 2, (barBottom + chatTop + 10) / 2);
    addChild(panel);
    m_seatPanel = panel;

    engine::Sprite* header = SceneUtil::frameSprite("team_img_3.png");
    const engine::Size hs = header->getContentSize();
    // Each header half is stretched to half the panel plus 1.5 and anchored at its own top corner,
    // so the two overlap by 3 in the middle and leave no seam. The stretch stays 1 when the image
    // has no width to divide by.
    const float stretch = hs.width > 0 ? (pw / 2 + 1.5f) / hs.width : 1;
    header->setAnchorPoint(engine::Vec2(0, 1));
    header->setScaleX(stretch);
    header->setPosition(0, ph);
    panel->addChild(header);
    engine::Sprite* mirrored = SceneUtil::frameSprite("team_img_3.png");
    mirrored->setAnchorPoint(engine::Vec2(1, 1));
    mirrored->setFlippedX(true);
    mirrored->setScaleX(stretch);
    mirrored->setPosition(pw, ph);
    panel->addChild(mirrored);
    m_leftHeader = header;

    // The title is the room's child, not the panel's, so the header corner is converted first;
    // this needs the panel to be placed and added already.
    const engine::Vec2 headerCorner = panel->convertToWorldSpace(engine::Vec2(0, ph - hs.height));
    m_roomTitle = SceneUtil::label("", 36);
    m_roomTitle->setPosition(headerCorner.x + hs.width, headerCorner.y + hs.height / 2);
    addChild(m_roomTitle, 2, TAG_ROOM_TITLE);

    const float panelBottom = panel->getPositionY() - ph / 2;
    engine::Menu* seats = engine::Menu::create();
    const engine::Size ms(pw - 40, ph - 75);
    seats->setContentSize(ms);
    seats->setPosition(0, panelBottom);
    addChild(seats, 1, TAG_SEAT_MENU);
    m_seatMenu = seats;
    const std::vector<engine::Vec2> places = TeamRoomLayout::seatPositions(m_seatCount, ms.width);
    for (size_t i = 0; i < places.size(); ++i) {
        engine::MenuItem* seat =
            engine::MenuItem::create([this](engine::Ref* s) { onMenuCallback(static_cast<engine::Node*>(s)); });
        engine::Sprite* look = SceneUtil::frameSprite("team_img_1.png");
        const engine::Size s = look->getContentSize();
        seat->setContentSize(s);
        seat->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        look->setPosition(s.width / 2, s.height / 2);
        seat->addChild(look);
        // Holds what belongs to the member (avatar, name and add-friend button) apart from the
        // seat's look and the free label, so that freeSeat can clear it whole.
        engine::Node* content = engine::Node::create();
        content->setContentSize(s);
        seat->addChild(content, 1, TAG_SEAT_CONTENT);
        engine::Label* free = SceneUtil::label(SceneUtil::str(TEXT_FREE_SEAT), 22);
        free->setPosition(s.width / 2, 50);
        seat->addChild(free, 1, TAG_SEAT_FREE_LABEL);
        seat->setPosition(places[i]);
        // The tag doubles as the index: tag minus TAG_SEAT_FIRST is the seat's entry in
        // m_seatUsers.
        seats->addChild(seat, 0, TAG_SEAT_FIRST + static_cast<int>(i));
    }

    engine::MenuItem* match =
        SceneUtil::scaleButton("team_btn_match.png", [this](engine::Node* s) { onMenuCallback(s); });
    match->setTag(TAG_MATCH);
    match->setPosition(ms.width / 2, panelBottom);
    // Unlike the shout button's, this visibility is set again by refrshData, so the button follows
    // a change of captain.
    match->setVisible(PlayerInviteManager::getInstance()->isCaptain());
    m_buttonMenu->addChild(match);
}

namespace {

// Depth first, starting with the node itself; the first match wins, and a null node gives null,
// which getButton needs while there is no tab.
engine::Node* findTagged(engine::Node* node, int tag)
{
    if (!node) return nullptr;
    if (node->getTag() == tag) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findTagged(child, tag)) return found;
    return nullptr;
}

}  // namespace

engine::Node* SceneDialogTeam::getButton(int tag) const
{
    if (engine::Node* button = m_buttonMenu ? m_buttonMenu->getChildByTag(tag) : nullptr) return button;
    // The invite-all button lives in the friends tab's strip.
    return findTagged(m_tabNode, tag);
}

// An id of 0 marks a free seat in m_seatUsers, so asking for user 0 finds nothing instead of an
// empty seat.
engine::MenuItem* SceneDialogTeam::getHeadBtnByUid(int userId) const
{
    for (int i = 0; i < m_seatCount; ++i)
        if (userId != 0 && m_seatUsers[static_cast<size_t>(i)] == userId)
            return static_cast<engine::MenuItem*>(m_seatMenu->getChildByTag(TAG_SEAT_FIRST + i));
    return nullptr;
}

// Takes the lowest free index, so a newcomer fills a gap before a seat further on; null when the
// room is full.
engine::MenuItem* SceneDialogTeam::getHeadBtnByNomemberFirst() const
{
    for (int i = 0; i < m_seatCount; ++i)
        if (m_seatUsers[static_cast<size_t>(i)] == 0)
            return static_cast<engine::MenuItem*>(m_seatMenu->getChildByTag(TAG_SEAT_FIRST + i));
    return nullptr;
}

bool SceneDialogTeam::checkFriendInTeam(int userId) const
{
    return getHeadBtnByUid(userId) != nullptr;
}

// Turns the seat's tag back into an index; a null seat, a foreign tag or a free seat all give 0.
int SceneDialogTeam::seatedUser(const engine::MenuItem* seat) const
{
    const int index = seat ? seat->getTag() - TAG_SEAT_FIRST : -1;
    return index >= 0 && index < m_seatCount ? m_seatUsers[static_cast<size_t>(index)] : 0;
}

// Brings the seats in line with the reply. The reply says which users to look at, but whether one
// left comes from PlayerInviteManager's record, so that must be updated beforehand. Members
// already seated keep their place. With seats 7, 9, 0, a reply listing 9 as left and then 12 gives
// 7, 12, 0; listing 12 first gives 7, 0, 12.
void SceneDialogTeam::refrshData(const qv::rsp_teamroom& reply)
{
    if (reply.action() == PlayerInviteManager::kActionLeave) {
        leaveRoom(-1);
        return;
    }
    PlayerInviteManager* room = PlayerInviteManager::getInstance();
    if (engine::Node* match = m_buttonMenu->getChildByTag(TAG_MATCH)) match->setVisible(room->isCaptain());
    for (int i = 0; i < reply.members_size(); ++i) {
        const int userId = reply.members(i).user().userid();
        const QuorGameObjMemberInfo* record = room->getListByUId(userId);
        if (!record) continue;
        engine::MenuItem* seat = getHeadBtnByUid(userId);
        if (record->opt == PlayerInviteManager::kMemberLeft) {
            if (seat) freeSeat(seat);
            continue;
        }
        if (!seat) seat = getHeadBtnByNomemberFirst();
        if (!seat) {
            engine::log("SceneDialogTeam refrshData ERROR");
            break;
        }
        seatMember(seat, userId, reply, i);
    }
    refreshTitle();
    if (m_tableView) m_tableView->reloadData();
}

// Serves both a newcomer and a refresh. Missing nodes are built from the stored profile, existing
// ones take only the fields the pushed user carries, so a partial update leaves the rest as shown.
// The seat must be one of the tagged seats, because its tag picks the m_seatUsers entry.
void SceneDialogTeam::seatMember(engine::MenuItem* seat, int userId, const qv::rsp_teamroom& reply, int entryIndex)
{
    const qv::obj_user& pushed = reply.members(entryIndex).user();
    const QuorGameObjMemberInfo* record = PlayerInviteManager::getInstance()->getListByUId(userId);
    const QuorGameObjUser* profile = record ? record->user.get() : nullptr;
    m_seatUsers[static_cast<size_t>(seat->getTag() - TAG_SEAT_FIRST)] = userId;
    if (engine::Node* free = seat->getChildByTag(TAG_SEAT_FREE_LABEL)) free->setVisible(false);
    engine::Node* content = seat->getChildByTag(TAG_SEAT_CONTENT);
    const engine::Size s = content->getContentSize();

    auto* avatar = static_cast<engine::Sprite*>(content->getChildByTag(TAG_SEAT_AVATAR));
    if (!avatar) {
        engine::Sprite* frame = SceneUtil::frameSprite("comm_img_38.png");
        const float fh = frame->getContentSize().height;
        frame->setPosition(s.width / 2, s.height + 10 - fh / 2);
        content->addChild(frame);
        avatar = HeadSprite::create(profile ? profile->icon : 0);
        avatar->setPosition(frame->getPosition());
        avatar->setScale(kAvatarScale);
        content->addChild(avatar, 1, TAG_SEAT_AVATAR);
    } else if (pushed.has_icon()) {
        // When the icon's frame is not in the cache, the old face stays.
        if (engine::SpriteFrame* look =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(HeadSprite::frameNameFor(pushed.icon())))
            avatar->setSpriteFrame(look);
    }

    auto* name = static_cast<engine::Label*>(content->getChildByTag(TAG_SEAT_NAME));
    if (name) {
        if (pushed.has_nickname()) name->setString(pushed.nickname());
    } else {
        name = SceneUtil::label(profile ? profile->nickname : std::string(), 22);
        engine::Node* free = seat->getChildByTag(TAG_SEAT_FREE_LABEL);
        name->setPosition(free ? free->getPosition() : engine::Vec2(s.width / 2, 50));
        content->addChild(name, 1, TAG_SEAT_NAME);
    }

    const bool stranger = userId != ownUserId() && !PlayerFriendManager::getInstance()->getFriendByUid(userId);
    engine::Node* addFriend = content->getChildByTag(TAG_SEAT_ADD_FRIEND);
    if (!stranger) {
        // The friend record can appear after the button was made, so a refresh takes it away
        // again.
        if (addFriend) addFriend->removeFromParent();
        return;
    }
    // The button already there is kept as it is, so one hidden by onClickAddFriend stays hidden
    // through later refreshes.
    if (addFriend) return;
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(s);
    menu->setPosition(0, 0);
    engine::MenuItem* button =
        SceneUtil::scaleButtonFile("comm/add_btn.png", [this](engine::Node* b) { onClickAddFriend(b); });
    // Carries the user id to onClickAddFriend; the lookup tag TAG_SEAT_ADD_FRIEND sits on the menu
    // instead.
    button->setTag(userId);
    // Puts the button's top edge 15 above the seat's lower edge: at a height of 40 the centre is
    // -5 and the rest hangs below the seat.
    button->setPosition(s.width / 2, 15 - button->getContentSize().height / 2);
    menu->addChild(button);
    content->addChild(menu, 2, TAG_SEAT_ADD_FRIEND);
}

// Clearing the content makes seatMember build a fresh avatar and name for the next member instead
// of updating the old ones, and the 0 puts the seat back in reach of getHeadBtnByNomemberFirst.
void SceneDialogTeam::freeSeat(engine::MenuItem* seat)
{
    if (engine::Node* content = seat->getChildByTag(TAG_SEAT_CONTENT)) content->removeAllChildrenWithCleanup(true);
    m_seatUsers[static_cast<size_t>(seat->getTag() - TAG_SEAT_FIRST)] = 0;
    if (engine::Node* free = seat->getChildByTag(TAG_SEAT_FREE_LABEL)) free->setVisible(true);
}

void SceneDialogTeam::refreshTitle()
{
    const QuorGameObjMemberInfo* captain = PlayerInviteManager::getInstance()->getCaptain();
    // Without a known captain the last title stays.
    if (!captain || !captain->user) return;
    const std::string title = captain->user->nickname + SceneUtil::str(TEXT_ROOM_OF);
    if (m_roomTitle->getString() != title) m_roomTitle->setString(title);
}

void SceneDialogTeam::exitTeam()
{
    PlayerInviteManager::getInstance()->onReqOptTeamRoom(PlayerInviteManager::kActionLeave, -1);
}

// The leave request goes out before the room closes; the leave button and the back key both end
// here.
void SceneDialogTeam::leaveRoom(int soundId)
{
    exitTeam();
    close(soundId);
}

// A tap arriving here first takes the help bubble away, so a tap on help while it is open brings
// up a new one. Seats have no action of their own: their tags are caught ahead of the switch.
void SceneDialogTeam::onMenuCallback(engine::Node* sender)
{
    removeHelp();
    if (!sender) return;
    const int tag = sender->getTag();
    if (tag >= TAG_SEAT_FIRST && tag < TAG_SEAT_FIRST + TeamRoomLayout::kMaxSeats) return;
    PlayerInviteManager* room = PlayerInviteManager::getInstance();
    switch (tag) {
    case TAG_LEAVE:
        leaveRoom(SOUND_CLOSE);
        return;
    case TAG_MATCH:
        GameFlowLinks::playEffect(SOUND_CLICK);
        GamePresenceManager::getInstance()->onReqMatchGame(m_modeId, room->getRoomId());
        return;
    case TAG_INVITE_ONE:
        GameFlowLinks::playEffect(SOUND_CLICK);
        // The button's user data is the user id itself stored in the pointer, not an address, so
        // it is only converted back.
        room->onReqIniviteGame({static_cast<int>(reinterpret_cast<intptr_t>(sender->getUserData()))});
        return;
    case TAG_INVITE_ALL: {
        GameFlowLinks::playEffect(SOUND_CLICK);
        std::vector<int> ids;
        for (const Row& row : m_onlineFriends) ids.push_back(row.userId);
        room->onReqIniviteGame(ids);
        return;
    }
    case TAG_WORLD_CHAT: {
        // The room keeps its own panel: the open one, or a new one placed off the left edge.
        auto* panel = dynamic_cast<DialogWorldMsg*>(getChildByTag(TAG_DIALOG_WORLD_MSG_IN_TEAM));
        if (!panel) {
            panel = DialogWorldMsg::create();
            if (!panel) return;
            panel->setPosition(-panel->getContentSize().width, 0);
            addChild(panel, 2, TAG_DIALOG_WORLD_MSG_IN_TEAM);
        }
        panel->runEnterAction();
        return;
    }
    case TAG_SHOUT:
        shout();
        return;
    case TAG_HELP:
        showHelp();
        return;
    default:
        return;
    }
}

// The time is stamped only when a shout is let through, so tries made too soon do not lengthen the
// wait.
void SceneDialogTeam::shout()
{
    // Monotonic time, so changing the device's clock neither shortens nor lengthens the wait.
    const double now = engine::clock().monotonicSeconds();
    if (!TeamRoomLayout::mayShout(now, m_lastShoutTime)) {
        SceneUtil::toast(SceneUtil::str(TEXT_SHOUT_TOO_SOON));
        return;
    }
    m_lastShoutTime = now;
    SceneUtil::toast(SceneUtil::str(TEXT_SENT));
    const QuorGameObjModel* mode = GameHallManager::getInstance()->getModelById(m_modeId);
    const std::string line = TeamRoomLayout::shoutText(PlayerInviteManager::getInstance()->getRoomId(),
                                                       SceneUtil::str(TEXT_SHOUT_OFFER), mode ? mode->name : "");
    PlayerChatManager::getInstance()->onReqWorldChat(line.c_str());
}

// The bubble opens to the right of the help button with its top edge level with the button's
// centre. With the button's right edge at 75 and its centre at 583, the bubble's centre is (75 +
// 175, 583 - 105) = (250, 478).
void SceneDialogTeam::showHelp()
{
    if (getChildByTag(TAG_HELP_BUBBLE)) return;
    engine::Node* help = m_buttonMenu->getChildByTag(TAG_HELP);
    engine::NineSliceSprite* bubble =
        engine::NineSliceSprite::create("other/help_bg.png", engine::Rect(), engine::Rect(25, 25, 1, 1));
    if (!bubble) return;
    const engine::Size bs(350, 210);
    bubble->setContentSize(bs);
    bubble->setOpacity(185);
    const engine::Rect hb = help->getBoundingBox();
    bubble->setPosition(hb.origin.x + hb.size.width + bs.width / 2, help->getPositionY() - bs.height / 2);
    WidgetRichText* text =
        WidgetRichText::create(SceneUtil::str(TeamRoomLayout::modeLook(m_modeId).helpTextId), engine::Size(335, 195), 7,
                               SceneUtil::FONT, 24, engine::Color3B(255, 255, 255), 1);
    if (text) {
        const engine::Size ts = text->getContentSize();
        text->setPosition(bs.width / 2 - ts.width / 2, bs.height / 2 - ts.height / 2);
        bubble->addChild(text);
    }
    addChild(bubble, 3, TAG_HELP_BUBBLE);
}

void SceneDialogTeam::removeHelp()
{
    if (engine::Node* bubble = getChildByTag(TAG_HELP_BUBBLE)) bubble->removeFromParent();
}

// The button is hidden at once, without waiting for the server's answer, so it cannot be tapped
// again for a second request.
void SceneDialogTeam::onClickAddFriend(engine::Node* button)
{
    button->setVisible(false);
    PlayerFriendManager::getInstance()->onReqOptFriend(button->getTag(), PlayerFriendManager::kOptAdd);
    SceneUtil::toast(SceneUtil::str(TEXT_SENT));
}

void SceneDialogTeam::onModalTouchEnded(engine::Touch*)
{
    removeHelp();
}

void SceneDialogTeam::onBackKey()
{
    // The room stays while matching runs over it.
    GameLobbyLink* lobby = GameLobbyLink::getCurrent();
    // Without a lobby or dialog layer there is no match dialog to find, and the back key leaves
    // the room.
    engine::Node* layer = lobby ? lobby->getDialogLayer() : nullptr;
    if (layer && layer->getChildByTag(TAG_DIALOG_MATCH)) return;
    leaveRoom(-1);
}
