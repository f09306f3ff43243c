// The friends panel: its tabs, the friend rows kept in step with the friend service, the delete mode
// and the nearby players.
#include "dialog/friends/SceneDialogFriend.h"

#include "engine/base/Director.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/TableViewCell.h"

#include "Widget/DialogCommon.h"
#include "Widget/DialogWaiting.h"
#include "Widget/MenuSimple.h"
#include "app/GameFlowLinks.h"
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "core/GameLobbyLink.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/friends/DialogAddFriend.h"
#include "dialog/friends/DialogChat.h"
#include "dialog/friends/FriendRow.h"
#include "dialog/friends/SocialParts.h"
#include "dialog/friends/SocialRules.h"
#include "msg_friend.pb.h"
#include "scene/SceneUtil.h"

#include <algorithm>
#include <cstdio>

namespace {

// Runs the panel at the right edge with two tabs, friends and nearby players, each drawn by a
// table that has the panel as its data source. Friends go from the service into m_friends,
// doLayout() writes their display order as indices into m_shown, and friendCell() fills the cells
// with rows from m_rowPool. Both tabs share one container, which clearTab() empties on each
// switch, and m_tab tells late replies which tab is open. Presses end in onMenuCallback(); an
// accept, refuse, gold or delete request leaves the list alone until its reply arrives.
constexpr int kTextFriends = 61;
constexpr int kTextDeleteMode = 62;
constexpr int kTextDeleteQuestion = 63;
constexpr int kTextAddFriend = 64;
constexpr int kTextNearby = 350;
constexpr int kTextAdd = 59;
const engine::Color4B kTabColour(14, 114, 161, 255);
const engine::Color4B kOkColour(198, 96, 0, 255);
const engine::Color4B kCancelColour(21, 117, 0, 255);

engine::Size winSize()
{
    return engine::Director::getInstance()->getWinSize();
}

engine::NineSliceSprite* nine(const char* frame, const engine::Rect& caps, const engine::Size& size)
{
    auto* sprite = engine::NineSliceSprite::createWithSpriteFrameName(frame, caps);
    sprite->setContentSize(size);
    return sprite;
}

// Makes one face of a tab with its own label, since a node can have only one parent and a tab
// needs two faces. `dy` moves the text off the middle to suit the frame.
engine::Sprite* tabFace(const char* frame, const std::string& text, float dy)
{
    engine::Sprite* face = SceneUtil::frameSprite(frame);
    engine::Label* label = SceneUtil::label(text, 26);
    label->setTextColor(kTabColour);
    const engine::Size s = face->getContentSize();
    label->setPosition(s.width / 2, s.height / 2 + dy);
    face->addChild(label);
    return face;
}

}  // namespace

SceneDialogFriend* SceneDialogFriend::create()
{
    SceneDialogFriend* panel = engine::createAutoreleased<SceneDialogFriend>();
    if (panel) panel->setTag(TAG_DIALOG_FRIEND);
    return panel;
}

SceneDialogFriend* SceneDialogFriend::open()
{
    GameLobbyLink* lobby = GameComm::getMainLayer();
    engine::Node* layer = lobby ? lobby->getDialogLayer() : nullptr;
    if (!layer) return nullptr;
    auto* panel = dynamic_cast<SceneDialogFriend*>(layer->getChildByTag(TAG_DIALOG_FRIEND));
    if (!panel) {
        panel = create();
        if (!panel) return nullptr;
        const engine::Size win = winSize();
        // At x = win.width the panel starts beyond the right edge, and runEnterAction() brings it
        // in. In a window 720 high the panel is 695 high, so y is 12.5.
        panel->setPosition(win.width, win.height / 2 - panel->getContentSize().height / 2);
        GameComm::addDialogSceneToMainLayer(panel);
    }
    panel->runEnterAction();
    return panel;
}

// Gives back the reference rowFor() took on each pooled row. Rows that sit in no cell have no
// other owner.
SceneDialogFriend::~SceneDialogFriend()
{
    for (FriendRow* row : m_rowPool) row->release();
}

// initTabs() comes last because it opens the first tab at once, and that needs the background and
// the container to exist.
bool SceneDialogFriend::initItem()
{
    const engine::Size win = winSize();
    const engine::Size size(PANEL_WIDTH, win.height - 25);
    if (!initSidePanel(size, Edge::Right, BackKey::Stop, false)) return false;

    m_background = nine("comm_img_5.png", engine::Rect(100, 125, 20, 20), size);
    m_background->setPosition(size.width / 2, size.height / 2);
    addChild(m_background);

    m_tabContainer = engine::Node::create();
    // The container starts 15 above the bottom and ends 110 below the top. The tabs' lower edge is
    // 97 below the top, so 13 remain between them and the content.
    m_tabContainer->setContentSize(engine::Size(size.width - 35, size.height - 125));
    m_tabContainer->setPosition(size.width / 2 - m_tabContainer->getContentSize().width / 2, 15);
    m_background->addChild(m_tabContainer);

    listenTo(&PlayerFriendManager::appendFriendDelegate, &PlayerFriendManager::removeFriendDelegate,
             MakeDelegate(this, &SceneDialogFriend::onRspOptFriend));
    listenTo(&PlayerFriendManager::appendNearPlayerDelegate, &PlayerFriendManager::removeNearPlayerDelegate,
             MakeDelegate(this, &SceneDialogFriend::onRspNearPlayer));
    initTabs();
    return true;
}

void SceneDialogFriend::initTabs()
{
    m_tabMenu = MenuSimple::create(true);
    m_tabMenu->setContentSize(m_background->getContentSize());
    m_tabMenu->setPosition(0, 0);
    m_background->addChild(m_tabMenu, 2);
    const float mh = m_tabMenu->getContentSize().height;
    struct TabSpec {
        int tag;
        int text;
        float left;
    };
    for (const TabSpec& spec : {TabSpec{TAB_FRIENDS, kTextFriends, 17}, TabSpec{TAB_NEARBY, kTextNearby, 215}}) {
        const std::string text = SceneUtil::str(spec.text);
        // The tag is copied into a local because the callback outlives the loop and its `spec`.
        const int tag = spec.tag;
        auto* item =
            engine::MenuItemSprite::create(tabFace("comm_img_26.png", text, -6), tabFace("comm_img_27.png", text, -3),
                                           [this, tag](engine::Ref*) { onClickTab(tag); });
        const engine::Size s = item->getContentSize();
        item->setPosition(s.width / 2 + spec.left, mh - 97 + s.height / 2);
        m_tabMenu->addChild(item, 0, tag);
    }
    // activate() runs the tab's callback, so the friend list is built right here. It must happen
    // before the panel slides, as onClickTab() does nothing during a slide.
    engine::MenuItem* first = getTab(TAB_FRIENDS);
    first->selected();
    first->activate();
    m_tabMenu->keptItem = first;
}

engine::MenuItem* SceneDialogFriend::getTab(int tab) const
{
    return m_tabMenu ? static_cast<engine::MenuItem*>(m_tabMenu->getChildByTag(tab)) : nullptr;
}

void SceneDialogFriend::onClickTab(int tab)
{
    if (isSliding()) return;
    GameFlowLinks::playEffect(SOUND_BUY);
    m_tab = tab;
    if (tab == TAB_FRIENDS)
        initTab1();
    else
        initTab2();
}

// Removes the shared container's content and forgets each pointer into it, because replies and
// update() test those pointers later. The rows need their own release, since the pool keeps them
// alive without a cell. m_nearPlayers and m_asked stay, so they outlast a change of tab.
void SceneDialogFriend::clearTab()
{
    m_tabContainer->removeAllChildrenWithCleanup(true);
    m_table = nullptr;
    m_listView = nullptr;
    m_listContainer = nullptr;
    m_listBackground = nullptr;
    m_buttonMenu = nullptr;
    for (FriendRow* row : m_rowPool) row->release();
    m_rowPool.clear();
    m_friends.clear();
    m_shown.clear();
    m_deleteMode = false;
}

void SceneDialogFriend::initTab1()
{
    clearTab();
    const engine::Size cs = m_tabContainer->getContentSize();
    // The 90 taken off the height is the strip for the two buttons at the bottom. A container 560
    // high gives a list of 470, flush with the top.
    const engine::Size ls(cs.width, cs.height - 90);
    m_listBackground = nine("comm_img_4.png", engine::Rect(50, 50, 4, 4), ls);
    m_listBackground->setPosition(cs.width / 2, cs.height - ls.height / 2);
    m_tabContainer->addChild(m_listBackground);

    const engine::Size vs(ls.width - 20, ls.height - 30);
    m_listView = engine::TableView::create(this, vs);
    m_listView->setDirection(engine::ScrollView::Direction::Vertical);
    m_listView->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_listView->setPosition((ls.width - vs.width) / 2, (ls.height - vs.height) / 2);
    // Cells on show are children of this container, which is how isOnShow() recognises them. It
    // must be stored before initList(), whose doLayout() also reads its height.
    m_listContainer = m_listView->getContainer();
    m_listBackground->addChild(m_listView);
    initList();

    auto* menu = MenuSimple::create(true);
    menu->keepSelected = false;
    menu->allowReselect = true;
    const engine::Size ms(cs.width, cs.height - ls.height);
    menu->setContentSize(ms);
    menu->setPosition(0, 0);
    m_tabContainer->addChild(menu, 1);
    m_buttonMenu = menu;
    engine::MenuItem* add = SceneUtil::scaleButton(
        "comm_img_2.png", [this](engine::Node*) { onMenuCallback(TAG_ADD_FRIEND, 0); },
        SceneUtil::buttonLabel(SceneUtil::str(kTextAddFriend), 26, kOkColour));
    add->setPosition(ms.width / 4 + 5, ms.height / 2);
    menu->addChild(add, 0, TAG_ADD_FRIEND);
    engine::MenuItem* remove = SceneUtil::scaleButton(
        "comm_img_19.png", [this](engine::Node*) { onMenuCallback(TAG_DELETE_MODE, 0); },
        SceneUtil::buttonLabel(SceneUtil::str(kTextDeleteMode), 26, engine::Color4B(255, 255, 255, 255)));
    remove->setPosition(ms.width * 3 / 4 - 5, ms.height / 2);
    menu->addChild(remove, 0, TAG_DELETE_MODE);
    // Starts the per-frame update() that keeps the unread marks on the chat buttons; initTab2()
    // stops it.
    scheduleUpdate();
}

engine::Node* SceneDialogFriend::getButton(int tag) const
{
    return m_buttonMenu ? m_buttonMenu->getChildByTag(tag) : nullptr;
}

// Reads the service's records by index until it returns null, and skips those without a relation.
// Only the id and the online flag are kept, so the records are looked up again when a row is
// drawn.
void SceneDialogFriend::initList()
{
    PlayerFriendManager* friends = PlayerFriendManager::getInstance();
    for (int i = 0; QuorGameObjFriend* record = friends->getFriendByIndex(i); ++i)
        if (record->relation != SocialRules::kRelationNone) m_friends.push_back({record->userid, record->online});
    doLayout();
}

// Adds to the data only; the row appears when the caller runs doLayout(). A friend already listed
// is not added twice.
void SceneDialogFriend::addRow(int userId)
{
    const QuorGameObjFriend* record = PlayerFriendManager::getInstance()->getFriendByUid(userId);
    if (!record || !m_listView || findListed(userId)) return;
    m_friends.push_back({userId, record->online});
}

// The rows are forgotten as well, so that none in the pool still answers to this id and rowFor()
// can hand them to others. The indices in m_shown are out of date until doLayout() runs.
void SceneDialogFriend::removeRow(int userId)
{
    m_friends.erase(std::remove_if(m_friends.begin(), m_friends.end(),
                                   [userId](const Listed& listed) { return listed.userId == userId; }),
                    m_friends.end());
    for (FriendRow* row : m_rowPool)
        if (row->getUserId() == userId) row->forget();
}

// The pointer leads into the m_friends vector, so adding or removing an entry makes it invalid.
SceneDialogFriend::Listed* SceneDialogFriend::findListed(int userId)
{
    for (Listed& listed : m_friends)
        if (listed.userId == userId) return &listed;
    return nullptr;
}

bool SceneDialogFriend::isOnShow(const FriendRow* row) const
{
    // A recycled cell keeps its row but has left the list.
    const engine::Node* cell = row->getParent();
    return cell && m_listContainer && cell->getParent() == m_listContainer;
}

// The rows come in the order of the pool, which need not be the order on the screen.
std::vector<FriendRow*> SceneDialogFriend::getRows() const
{
    std::vector<FriendRow*> rows;
    for (FriendRow* row : m_rowPool)
        if (isOnShow(row) && row->getUserId() != 0) rows.push_back(row);
    return rows;
}

FriendRow* SceneDialogFriend::findRow(int userId) const
{
    for (FriendRow* row : m_rowPool)
        if (row->getUserId() == userId && isOnShow(row)) return row;
    return nullptr;
}

void SceneDialogFriend::doLayout()
{
    if (!m_listView) return;
    std::vector<bool> online;
    online.reserve(m_friends.size());
    for (const Listed& listed : m_friends) online.push_back(listed.online);
    m_shown.clear();
    // m_shown holds positions in m_friends, not user ids. If the order comes back as 1, 3, 0, 2,
    // the top cell shows m_friends[1]. This must be filled before reloadData(), which asks for the
    // cells.
    for (int index : SocialRules::onlineFirst(online)) m_shown.push_back(static_cast<size_t>(index));
    m_listView->reloadData();
    const engine::Size vs = m_listView->getViewSize();
    // Puts the top of the content at the top of the view. A view of 400 over content of 900 needs
    // an offset of -500; content of only 200 needs +200, or it would sit at the bottom.
    m_listView->setContentOffset(engine::Vec2(0, vs.height - m_listContainer->getContentSize().height));
}

// Finds a row for a friend in this order: a free row that already shows them, a forgotten one,
// another free one, a new one. Rows on show are passed over, as they belong to another cell. A
// friend without a record gets null, and the cell stays empty.
FriendRow* SceneDialogFriend::rowFor(const Listed& listed)
{
    const QuorGameObjFriend* record = PlayerFriendManager::getInstance()->getFriendByUid(listed.userId);
    if (!record) return nullptr;
    FriendRow* spare = nullptr;
    for (FriendRow* row : m_rowPool) {
        if (isOnShow(row)) continue;
        // This row is returned without being redrawn, so a free row must never be out of date.
        // onRspOptFriend() ensures it by forgetting free rows whose friend changed, and
        // showDeleteFriendBtn() by setting the mode on the whole pool.
        if (row->getUserId() == listed.userId) return row;
        // A forgotten row first: another free one may be its friend's, wanted further down.
        if (!spare || (spare->getUserId() != 0 && row->getUserId() == 0)) spare = row;
    }
    if (spare) {
        spare->show(*record, m_deleteMode, listed.textButtons);
        return spare;
    }
    const engine::Size size = cellSizeForTable(m_listView);
    FriendRow* row = FriendRow::create(*record, size, m_listView, m_deleteMode,
                                       [this](int tag, int uid) { onMenuCallback(tag, uid); });
    if (!row) return nullptr;
    // create() gives a request picture buttons, so a friend marked for text buttons is shown once
    // more to swap them.
    if (listed.textButtons) row->show(*record, m_deleteMode, true);
    // The pool's own reference keeps the row alive while it has no cell. clearTab() and the
    // destructor release it.
    row->retain();
    m_rowPool.push_back(row);
    return row;
}

engine::TableViewCell* SceneDialogFriend::friendCell(engine::TableView* table, int idx)
{
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // The row it showed stays in the pool for the next cell that needs one.
    while (!cell->getChildren().empty()) cell->getChildren().back()->removeFromParentAndCleanup(false);
    if (idx < 0 || idx >= static_cast<int>(m_shown.size())) return cell;
    // Two lookups lead from cell to friend: with m_shown as 1, 3, 0, 2, cell 2 shows m_friends[0].
    if (FriendRow* row = rowFor(m_friends[m_shown[static_cast<size_t>(idx)]])) {
        // A row taken from the pool may still hang in a recycled cell, and it must leave that
        // parent before it can be added to this one.
        if (row->getParent()) row->removeFromParentAndCleanup(false);
        row->setPosition(0, 0);
        cell->addChild(row);
    }
    return cell;
}

// With `set` true the mode becomes `value`; with `set` false it flips and `value` is ignored. Rows
// off the screen are changed too, so they are right when a cell takes them back.
void SceneDialogFriend::showDeleteFriendBtn(bool set, bool value)
{
    m_deleteMode = set ? value : !m_deleteMode;
    for (FriendRow* row : m_rowPool) row->setDeleteMode(m_deleteMode);
}

// Serves the rows' buttons and the two below the list, which pass 0 as the user id. Presses during
// a slide are dropped.
void SceneDialogFriend::onMenuCallback(int tag, int userId)
{
    if (isSliding()) return;
    PlayerFriendManager* friends = PlayerFriendManager::getInstance();
    switch (tag) {
    case TAG_ADD_FRIEND:
        GameFlowLinks::playEffect(SOUND_ADD_FRIEND);
        showDeleteFriendBtn(true, false);
        GameComm::addDialogSceneToMainLayer(DialogAddFriend::create());
        break;
    case TAG_DELETE_MODE:
        GameFlowLinks::playEffect(SOUND_DELETE);
        showDeleteFriendBtn(false, false);
        break;
    case FriendRow::TAG_CHAT: {
        GameFlowLinks::playEffect(SOUND_CLICK);
        QuorGameObjFriend* record = friends->getFriendByUid(userId);
        // The service may have dropped the friend since the row was drawn, and then no chat opens.
        if (DialogChat* chat = record ? DialogChat::create(record) : nullptr) {
            const engine::Size win = winSize();
            chat->setPosition(win.width, win.height / 2 - chat->getContentSize().height / 2);
            GameComm::addDialogSceneToMainLayer(chat);
        }
        break;
    }
    case FriendRow::TAG_GOLD:
        GameFlowLinks::playEffect(SOUND_SEND);
        friends->onReqOptFriend(userId, SocialRules::kOptSendGold);
        break;
    case FriendRow::TAG_DELETE: {
        GameFlowLinks::playEffect(SOUND_DELETE);
        const QuorGameObjFriend* record = friends->getFriendByUid(userId);
        char content[512];
        std::snprintf(content, sizeof(content), "%s < %s > ?", SceneUtil::str(kTextDeleteQuestion),
                      SocialRules::plainText(record ? record->nick : std::string()).c_str());
        DialogCommon* box = DialogCommon::create(
            "comm_img_1.png", SceneUtil::buttonLabel(SceneUtil::str(TEXT_CANCEL), 28, kCancelColour), "comm_img_2.png",
            SceneUtil::buttonLabel(SceneUtil::str(TEXT_OK), 28, kOkColour), content, engine::Size(600, 400), nullptr);
        if (!box) break;
        // The answer needs nothing of the panel, so the box may outlive it.
        static struct DeleteConfirm {
            bool onSure(void* result) { return SceneDialogFriend::onClickSureToDeleteFriend(result); }
        } confirm;
        box->delegate = MakeDelegate(&confirm, &DeleteConfirm::onSure);
        // The box carries the id to onClickSureToDeleteFriend(), which reads it from userValue1.
        // The row could show another friend by the time the answer comes.
        box->userValue1 = box->userValue2 = userId;
        GameComm::addDialogSceneToMainLayer(box);
        break;
    }
    case FriendRow::TAG_ACCEPT:
        GameFlowLinks::playEffect(SOUND_CLICK);
        friends->onReqOptFriend(userId, SocialRules::kOptAccept);
        break;
    case FriendRow::TAG_REFUSE:
        GameFlowLinks::playEffect(SOUND_CLICK);
        friends->onReqOptFriend(userId, SocialRules::kOptRefuse);
        break;
    default:
        break;
    }
}

// Only button 1 sends the delete request; another button or a null result changes nothing. The
// list itself changes when the service's reply reaches onRspOptFriend().
bool SceneDialogFriend::onClickSureToDeleteFriend(void* result)
{
    const auto* answer = static_cast<const DialogCommonResult*>(result);
    if (answer && answer->button == 1)
        PlayerFriendManager::getInstance()->onReqOptFriend(answer->userValue1, SocialRules::kOptDelete);
    return true;
}

bool SceneDialogFriend::onRspOptFriend(const qv::rsp_opt_friend& reply)
{
    // With the nearby tab open there is no list to change. initTab1() reads the service afresh
    // when the player comes back, so nothing is lost.
    if (m_tab != TAB_FRIENDS) return true;
    if (!reply.has_opt() || !reply.has_friend_()) return false;
    const int userId = reply.friend_().userid();
    Listed* listed = findListed(userId);
    const QuorGameObjFriend* record = PlayerFriendManager::getInstance()->getFriendByUid(userId);
    // A friend the service no longer holds counts as having no relation, which lets rowChangeFor()
    // decide without a record.
    const int relation = record ? record->relation : SocialRules::kRelationNone;
    switch (SocialRules::rowChangeFor(reply.opt(), listed != nullptr, relation)) {
    case SocialRules::RowChange::Add:
        addRow(userId);
        break;
    case SocialRules::RowChange::Refresh:
        if (!record) break;
        listed->online = record->online;
        // Remembered in the list entry, because the row may be handed to another friend and this
        // one drawn later by a different row.
        if (reply.friend_().has_relation()) listed->textButtons = true;
        // The row on show changes in place; a free one is shown anew when a cell takes it.
        for (FriendRow* row : m_rowPool)
            if (row->getUserId() == userId) {
                // A forgotten row no longer matches the id in rowFor(), so the friend is drawn in
                // full from the record the next time.
                if (isOnShow(row))
                    row->refresh(reply.friend_(), *record);
                else
                    row->forget();
            }
        break;
    case SocialRules::RowChange::Remove:
        removeRow(userId);
        break;
    case SocialRules::RowChange::None:
        break;
    }
    // A changed online flag can move a friend, and an added or removed one shifts the indices, so
    // the order is worked out again after the switch.
    doLayout();
    return true;
}

void SceneDialogFriend::update(float)
{
    if (m_tab != TAB_FRIENDS) return;
    PlayerChatManager* chat = PlayerChatManager::getInstance();
    const int own = SocialParts::ownUserId();
    for (FriendRow* row : m_rowPool) {
        if (!isOnShow(row)) continue;
        engine::MenuItem* button = row->getButton(FriendRow::TAG_CHAT);
        // A row showing a request has accept and refuse in place of the chat button, so there is
        // nothing to mark.
        if (!button) continue;
        const engine::Size s = button->getContentSize();
        if (chat->getUnReadMessageCountByTwoUId(own, row->getUserId(), true) >= 1)
            GameComm::addNoticeRed(button, engine::Vec2(s.width - 10, s.height - 10));
        else
            GameComm::removeNoticeRed(button);
    }
}

void SceneDialogFriend::initTab2()
{
    // The unread marks belong to the friend list, which clearTab() is about to remove.
    unscheduleUpdate();
    clearTab();
    const engine::Size cs = m_tabContainer->getContentSize();
    engine::Node* background = nine("comm_img_4.png", engine::Rect(50, 50, 4, 4), cs);
    background->setPosition(cs.width / 2, cs.height / 2);
    m_tabContainer->addChild(background);
    m_listBackground = background;
    const engine::Size vs(cs.width - 20, cs.height - 20);
    m_table = engine::TableView::create(this, vs);
    m_table->setDirection(engine::ScrollView::Direction::Vertical);
    m_table->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    m_table->setPosition((cs.width - vs.width) / 2, (cs.height - vs.height) / 2);
    background->addChild(m_table);
    // While the table was being created m_table was still null, so it was taken for the friend
    // list, which clearTab() had emptied. Now it counts as the nearby table and shows the players
    // of the last reply until a new one comes.
    m_table->reloadData();
    DialogWaiting::show();
    PlayerFriendManager::getInstance()->onReqNearPlayer();
}

bool SceneDialogFriend::onRspNearPlayer(const qv::rsp_near_player& reply)
{
    // The waiting sign goes away and the players are stored even if the other tab is open by now;
    // only the redraw depends on the tab.
    DialogWaiting::hide();
    m_nearPlayers.clear();
    for (const qv::obj_near_player& p : reply.players())
        m_nearPlayers.push_back({p.userid(), p.nick(), p.iconid(), p.grade()});
    if (m_tab == TAB_NEARBY && m_table) {
        m_table->reloadData();
        // The first player at the top, whatever the empty table showed before.
        const engine::Size vs = m_table->getViewSize();
        const float content = cellSizeForTable(m_table).height * static_cast<float>(m_nearPlayers.size());
        // With a view of 600 and cells of 100, ten players need an offset of 600 - 1000 = -400,
        // and three need 600 - 300 = 300.
        m_table->setContentOffset(engine::Vec2(0, vs.height - content));
    }
    return true;
}

int SceneDialogFriend::numberOfCellsInTableView(engine::TableView* table)
{
    // The nearby table is the one kept as m_table; any other (the friend list, also while it is
    // being made) lists the friends.
    return static_cast<int>(table == m_table ? m_nearPlayers.size() : m_shown.size());
}

// The view holds six nearby cells or four and a half friend cells. A view 450 high gives cells of
// 75 and 100.
engine::Size SceneDialogFriend::cellSizeForTable(engine::TableView* table)
{
    const engine::Size vs = table->getViewSize();
    return engine::Size(vs.width, table == m_table ? vs.height / 6 : vs.height / 4.5f);
}

engine::TableViewCell* SceneDialogFriend::tableCellAtIndex(engine::TableView* table, int idx)
{
    if (table != m_table) return friendCell(table, idx);
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    // Nearby cells are built anew each time and their old content is destroyed, unlike the friend
    // rows, which are detached and kept.
    cell->removeAllChildrenWithCleanup(true);
    if (idx >= 0 && idx < static_cast<int>(m_nearPlayers.size()))
        cell->addChild(buildNearbyCell(m_nearPlayers[static_cast<size_t>(idx)], cellSizeForTable(table)));
    return cell;
}

engine::Node* SceneDialogFriend::buildNearbyCell(const NearPlayer& player, const engine::Size& size)
{
    engine::Node* node = engine::Node::create();
    node->setContentSize(size);
    engine::Node* background =
        nine("comm_img_37.png", engine::Rect(55, 40, 5, 5), engine::Size(size.width - 10, size.height - 10));
    background->setPosition(size.width / 2, size.height / 2);
    node->addChild(background);
    const engine::Size bs = background->getContentSize();

    engine::Sprite* frame = SceneUtil::frameSprite(SocialParts::kHeadFrame);
    const engine::Size fs = frame->getContentSize();
    frame->setPosition(fs.width / 2 + 30, bs.height / 2);
    background->addChild(frame);
    engine::Sprite* head = SocialParts::headPicture(player.headId);
    head->setScale(0.7f);
    head->setPosition(frame->getPosition());
    background->addChild(head);
    engine::Label* nick = SceneUtil::label(player.nick, 28);
    nick->enableOutline(engine::Color4B(15, 146, 213, 255), 2);
    nick->setAnchorPoint(engine::Vec2(0, 0.5f));
    nick->setPosition(frame->getPositionX() + fs.width / 2 + 12, bs.height / 2 + 2 + nick->getContentSize().height / 2);
    background->addChild(nick);
    char text[160];
    std::snprintf(text, sizeof(text), "ID:%d  %s", player.userId, SocialParts::gradeName(player.grade).c_str());
    engine::Label* idLine = SceneUtil::label(text, 26);
    idLine->setTextColor(engine::Color4B(0, 93, 152, 255));
    idLine->setAnchorPoint(engine::Vec2(0, 0.5f));
    idLine->setPosition(nick->getPositionX(), bs.height / 2 - 2 - idLine->getContentSize().height / 2);
    background->addChild(idLine);
    // Friends and players already asked get a cell without a button, so the menu below is made
    // only where a request can be sent.
    if (SocialParts::isFriend(player.userId) || m_asked.count(player.userId)) return node;

    auto* menu = MenuSimple::create(true);
    menu->ownerTableView = m_table;
    menu->keepSelected = false;
    menu->setContentSize(bs);
    menu->setPosition(0, 0);
    background->addChild(menu, 1);
    engine::MenuItem* add = SceneUtil::scaleButton(
        "comm_img_41.png", [this](engine::Node* sender) { onClickAddFriend(sender); },
        SceneUtil::buttonLabel(SceneUtil::str(kTextAdd), 22, engine::Color4B(47, 143, 3, 255)));
    add->setPosition(bs.width - add->getContentSize().width / 2 - 5, bs.height / 2);
    // The tag is the player's user id, which onClickAddFriend() reads back from the pressed
    // button.
    menu->addChild(add, 0, player.userId);
    return node;
}

void SceneDialogFriend::onClickAddFriend(engine::Node* button)
{
    if (!button) return;
    GameFlowLinks::playEffect(SOUND_CLICK);
    PlayerFriendManager::getInstance()->onReqOptFriend(button->getTag(), SocialRules::kOptAsk);
    // Asked once is asked while the panel is open: a redrawn table shows no button for them again.
    m_asked.insert(button->getTag());
    // The button is only hidden, as this runs inside its own callback; the next redraw builds the
    // cell without it.
    button->setVisible(false);
}
