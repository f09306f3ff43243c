// The team room's invitation side panel: the online-friends and nearby-players tabs and their rows.
#include "dialog/team/SceneDialogTeam.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "Widget/DialogWaiting.h"
#include "data/GameGradingManager.h"
#include "data/PlayerFriendManager.h"
#include "data/QuorGameObjGrading.h"
#include "dialog/HeadSprite.h"
#include "dialog/TabStrip.h"
#include "msg_friend.pb.h"
#include "scene/SceneUtil.h"

namespace {

// Fills the room's side panel with one of two lists of players to invite and keeps it in step with
// the replies that bring new data. onClickTab records the tab and rebuilds the area under the
// tabs; the new table then asks this object for its row count, sizes and cells, which come from
// m_onlineFriends or m_nearPlayers according to m_currentTab. Friends are copied from
// PlayerFriendManager at once, while nearby players arrive later through onRspNearPlayer. Both
// rebuilds destroy the previous table, so m_tableView points at the current one or is null.
constexpr int TEXT_FRIENDS = 61;
constexpr int TEXT_NEARBY = 350;
constexpr int TEXT_INVITE_ALL = 160;
constexpr int TEXT_INVITE = 161;
constexpr int TEXT_IN_ROOM = 299;
const engine::Color4B kGreen(47, 143, 3, 255);

engine::NineSliceSprite* slice(const char* frame, const engine::Rect& caps, const engine::Size& size)
{
    engine::NineSliceSprite* sprite = engine::NineSliceSprite::createWithSpriteFrameName(frame, caps);
    sprite->setContentSize(size);
    return sprite;
}

}  // namespace

// Needs m_seatPanel to be built first, because the panel takes its height on the screen from it,
// 28 points lower. Its right edge is flush with the window's.
void SceneDialogTeam::buildInvitePanel()
{
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float pw = INVITE_PANEL_WIDTH, ph = INVITE_PANEL_HEIGHT;
    engine::NineSliceSprite* panel = slice("comm_img_36.png", engine::Rect(50, 85, 5, 5), engine::Size(pw, ph));
    panel->setPosition(win.width - pw / 2, m_seatPanel->getPositionY() - 28);
    addChild(panel, 1);
    m_invitePanel = panel;

    m_tabNode = engine::Node::create();
    // 400 by 535 points in a panel of 430 by 630; placed at (15, 20) the area ends at 555, 10
    // points under the tabs' bottom at 565.
    const engine::Size ts(pw - 30, ph - 95);
    m_tabNode->setContentSize(ts);
    m_tabNode->setPosition(pw / 2 - ts.width / 2, 20);
    panel->addChild(m_tabNode);

    std::vector<TabStrip::Tab> tabs = {{"comm_img_26.png", "comm_img_27.png", SceneUtil::str(TEXT_FRIENDS), 26},
                                       {"comm_img_26.png", "comm_img_27.png", SceneUtil::str(TEXT_NEARBY), 26}};
    m_tabs = TabStrip::create(TabStrip::Orientation::Horizontal, tabs, 2,
                              [this](int index) { onClickTab(index == 0 ? TAG_TAB_FRIENDS : TAG_TAB_NEARBY); });
    // Without a strip no list is built and m_tableView stays null, which the two reply handlers
    // allow for.
    if (!m_tabs) return;
    m_tabs->getTab(0)->setTag(TAG_TAB_FRIENDS);
    m_tabs->getTab(1)->setTag(TAG_TAB_NEARBY);
    // The strip's bottom is the tabs' bottom: 65 below the top of the 75-point band at the panel's top.
    const engine::Size ss = m_tabs->getContentSize();
    m_tabs->setPosition(pw / 2 - ss.width / 2, ph - 65);
    panel->addChild(m_tabs, 1);
    m_tabs->select(0);
    // Builds the friends list directly, so the first content does not depend on select calling
    // back.
    onClickTab(TAG_TAB_FRIENDS);
}

void SceneDialogTeam::onClickTab(int tabTag)
{
    // Set before the rebuild, since the reload inside it already asks the data source methods
    // which list to serve.
    m_currentTab = tabTag;
    if (tabTag == TAG_TAB_FRIENDS) initTab1();
    if (tabTag == TAG_TAB_NEARBY) initTab2();
}

// Starts from an empty list, so it can run again after a change without doubling rows. The rows
// are copies and stay valid when the manager later changes or drops a record.
void SceneDialogTeam::refillOnlineFriends()
{
    m_onlineFriends.clear();
    PlayerFriendManager* friends = PlayerFriendManager::getInstance();
    const int count = friends->getFriendCount(true, true);
    for (int i = 0; i < count; ++i) {
        const QuorGameObjFriend* record = friends->getFriendByIndex(i);
        // A record on its way out of the list (deleted or refused) is not offered.
        if (!record || record->relation != 2 || !record->online || PlayerFriendManager::removesEntry(record->lastOpt))
            continue;
        m_onlineFriends.push_back({record->userid, record->nick, record->iconid, record->grade});
    }
}

void SceneDialogTeam::initTab1()
{
    m_tabNode->removeAllChildrenWithCleanup(true);
    // The old table went with the children removed above; its pointer must not outlive it.
    m_tableView = nullptr;
    const engine::Size ns = m_tabNode->getContentSize();
    engine::NineSliceSprite* background = slice("comm_img_15.png", engine::Rect(35, 35, 10, 10), ns);
    background->setPosition(ns.width / 2, ns.height / 2);
    m_tabNode->addChild(background);
    // Runs before the table exists, so that the first reload already finds the rows.
    refillOnlineFriends();

    const engine::Size vs(ns.width - 18, FRIEND_TABLE_HEIGHT);
    m_tableView = engine::TableView::create(this, vs);
    m_tableView->setDirection(engine::ScrollView::Direction::Vertical);
    m_tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::BottomUp);
    // 535 - 20 - 418 = 97: the table ends 20 points below the area's top, and the strip fills the
    // 97 points under it with the button centred at 48.5.
    const float tableBottom = ns.height - 20 - vs.height;
    m_tableView->setPosition(ns.width / 2 - vs.width / 2, tableBottom);
    m_tabNode->addChild(m_tableView, 1);
    m_tableView->reloadData();

    engine::NineSliceSprite* strip =
        slice("comm_img_43.png", engine::Rect(35, 30, 5, 5), engine::Size(ns.width, tableBottom));
    strip->setPosition(ns.width / 2, tableBottom / 2);
    m_tabNode->addChild(strip);
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(strip->getContentSize());
    menu->setPosition(0, 0);
    strip->addChild(menu);
    engine::MenuItem* all = SceneUtil::scaleButton(
        "comm_img_41.png", [this](engine::Node* s) { onMenuCallback(s); },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_INVITE_ALL), 22, kGreen));
    all->setTag(TAG_INVITE_ALL);
    all->setPosition(ns.width / 2, tableBottom / 2);
    menu->addChild(all);
}

// Until the answer comes, the table shows the rows of the previous answer, if there was one. The
// waiting sign put up at the end is taken down by onRspNearPlayer.
void SceneDialogTeam::initTab2()
{
    m_tabNode->removeAllChildrenWithCleanup(true);
    m_tableView = nullptr;
    const engine::Size ns = m_tabNode->getContentSize();
    engine::NineSliceSprite* background = slice("comm_img_4.png", engine::Rect(50, 50, 4, 4), ns);
    background->setPosition(ns.width / 2, ns.height / 2);
    m_tabNode->addChild(background);
    const engine::Size vs(ns.width - 20, ns.height - 20);
    m_tableView = engine::TableView::create(this, vs);
    m_tableView->setDirection(engine::ScrollView::Direction::Vertical);
    m_tableView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_tableView->setPosition(10, 10);
    m_tabNode->addChild(m_tableView, 1);
    m_tableView->reloadData();
    DialogWaiting::show();
    PlayerFriendManager::getInstance()->onReqNearPlayer();
}

// Replaces the whole list, so an empty answer empties it. The answer may arrive after a switch
// back to the friends tab: the rows are still stored, and the reload then just redraws the
// friends, because the data source goes by m_currentTab.
bool SceneDialogTeam::onRspNearPlayer(const qv::rsp_near_player& near)
{
    DialogWaiting::hide();
    m_nearPlayers.clear();
    for (const qv::obj_near_player& player : near.players())
        m_nearPlayers.push_back({player.userid(), player.nick(), player.iconid(), player.grade()});
    if (m_tableView) m_tableView->reloadData();
    return true;
}

bool SceneDialogTeam::onRspOptFriend(const qv::rsp_opt_friend& change)
{
    // The message serves as a signal: apart from these two presence checks its contents are not
    // read, and the rows are taken again from the manager, so they show the change once the
    // manager has applied it.
    if (!change.has_opt() || !change.has_friend_()) return true;
    refillOnlineFriends();
    if (m_tableView) m_tableView->reloadData();
    return true;
}

int SceneDialogTeam::numberOfCellsInTableView(engine::TableView*)
{
    // Any tab value other than TAG_TAB_FRIENDS, including the initial 0, selects the nearby
    // players; tableCellAtIndex must choose in the same way or count and rows would disagree.
    const auto& rows = m_currentTab == TAG_TAB_FRIENDS ? m_onlineFriends : m_nearPlayers;
    return static_cast<int>(rows.size());
}

engine::Size SceneDialogTeam::tableCellSizeForIndex(engine::TableView* table, int)
{
    const engine::Size vs = table->getViewSize();
    // Four and a half friends fit in view (418 / 4.5, about 93 points each) and five nearby
    // players (515 / 5 = 103).
    return engine::Size(vs.width, vs.height / (m_currentTab == TAG_TAB_FRIENDS ? 4.5f : 5.0f));
}

engine::TableViewCell* SceneDialogTeam::tableCellAtIndex(engine::TableView* table, int idx)
{
    engine::TableViewCell* cell = table->dequeueCell();
    // A reused cell still holds the row it showed before, which would remain visible under the new
    // one.
    if (cell)
        cell->removeAllChildrenWithCleanup(true);
    else
        cell = engine::TableViewCell::create();
    const auto& rows = m_currentTab == TAG_TAB_FRIENDS ? m_onlineFriends : m_nearPlayers;
    // An index outside the list gets an empty cell instead of a read past the end.
    if (idx < 0 || idx >= static_cast<int>(rows.size())) return cell;
    cell->addChild(buildRow(rows[static_cast<size_t>(idx)], tableCellSizeForIndex(table, idx)));
    return cell;
}

// Returns the row's background with its contents attached; the caller adds it to a cell. Whether
// the player is seated is checked once, here, so a change in the room shows in the row after the
// next reload.
engine::Node* SceneDialogTeam::buildRow(const Row& row, const engine::Size& cellSize)
{
    // 5 points less than the cell, centred, leaves a gap of 2.5 on each side and so 5 between
    // neighbours.
    const engine::Size bs(cellSize.width - 5, cellSize.height - 5);
    engine::NineSliceSprite* background = slice("comm_img_37.png", engine::Rect(55, 40, 5, 5), bs);
    background->setPosition(cellSize.width / 2, cellSize.height / 2);

    engine::Sprite* frame = SceneUtil::frameSprite("comm_img_38.png");
    const engine::Size fs = frame->getContentSize();
    frame->setPosition(fs.width / 2, bs.height / 2);
    background->addChild(frame);
    engine::Sprite* avatar = HeadSprite::create(row.iconId);
    avatar->setScale(0.7f);
    // Measured in the frame's coordinates, since the avatar is its child.
    avatar->setPosition(fs.width / 2, fs.height / 2);
    frame->addChild(avatar);

    engine::Label* nick = SceneUtil::label(row.nick, 26);
    nick->enableOutline(engine::Color4B(15, 146, 213, 255), 1);
    nick->setAnchorPoint(engine::Vec2(0, 0.5f));
    nick->setPosition(fs.width + 5, 0.8f * bs.height);
    background->addChild(nick);
    // A grade the manager does not know leaves the line under the nick out.
    if (const QuorGameObjGrading* grade = GameGradingManager::getInstance()->getGradingById(row.grade)) {
        engine::Label* gradeName = SceneUtil::label(grade->name, 20);
        gradeName->setTextColor(engine::Color4B(0, 93, 152, 255));
        gradeName->setAnchorPoint(engine::Vec2(0, 0.5f));
        gradeName->setPosition(nick->getPositionX(), 0.45f * bs.height);
        background->addChild(gradeName);
    }

    // A seated player gets a text in place of the invite button. Both end 30 points from the right
    // edge, whatever their width.
    if (checkFriendInTeam(row.userId)) {
        engine::Label* seated = SceneUtil::label(SceneUtil::str(TEXT_IN_ROOM), 22);
        seated->setPosition(bs.width - 30 - seated->getContentSize().width / 2, bs.height / 2);
        background->addChild(seated);
        return background;
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setContentSize(bs);
    menu->setPosition(0, 0);
    background->addChild(menu);
    engine::MenuItem* invite = SceneUtil::scaleButton(
        "comm_img_41.png", [this](engine::Node* s) { onMenuCallback(s); },
        SceneUtil::buttonLabel(SceneUtil::str(TEXT_INVITE), 22, kGreen));
    invite->setTag(TAG_INVITE_ONE);
    // The tag already tells which kind of button was pressed, so the user id travels in the user
    // data. It is the number itself stored as a pointer: cast it back, never dereference or free
    // it.
    invite->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(row.userId)));
    invite->setPosition(bs.width - 30 - invite->getContentSize().width / 2, bs.height / 2);
    menu->addChild(invite);
    return background;
}
