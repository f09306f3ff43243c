// The friends side panel of the lobby: slides in from the right with two tabs, the friend list (friend
// requests to accept or refuse, private chat with an unread dot, sending gold, a delete mode with its
// confirmation, the add-friend pop-up) and the nearby players with their add buttons. It lives in the
// lobby's dialog layer under TAG_DIALOG_FRIEND and follows the friend service's replies row by row.
// Both lists are table views: the friend list keeps one small entry per friend and a few rows that
// its cells reuse, so a long list opens and scrolls at the cost of a screenful.
#pragma once

#include "dialog/SidePanel.h"
#include "engine/ui/TableViewDataSource.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace engine {
class Node;
class TableView;
class MenuItem;
}  // namespace engine
class FriendRow;
class MenuSimple;
namespace qv {
class rsp_near_player;
class rsp_opt_friend;
}  // namespace qv

class SceneDialogFriend : public SidePanel, public engine::TableViewDataSource {
public:
    static constexpr int TAB_FRIENDS = 10001;
    static constexpr int TAB_NEARBY = 10002;
    static constexpr int TAG_ADD_FRIEND = 20001;
    static constexpr int TAG_DELETE_MODE = 20002;
    static constexpr float PANEL_WIDTH = 610;

    struct NearPlayer {
        int userId = 0;
        std::string nick;
        int headId = 0;
        int grade = 0;
    };

    static SceneDialogFriend* create();
    bool init() override { return initItem(); }
    bool initItem();
    ~SceneDialogFriend() override;

    // The lobby's (and the tasks dialog's) way in: the open panel, or a new one placed just off the
    // right edge and added to the dialog layer; either slides in. Null without a lobby.
    static SceneDialogFriend* open();

    void onClickTab(int tab);
    // The list's buttons (tags 20001, 20002 and a row's 30021 to 30025); nothing while sliding.
    void onMenuCallback(int tag, int userId);
    // The delete confirmation's OK sends the delete (its result's button 1).
    static bool onClickSureToDeleteFriend(void* result);
    // set: the mode becomes `value`; else it toggles.
    void showDeleteFriendBtn(bool set, bool value);
    void onClickAddFriend(engine::Node* button);

    bool onRspOptFriend(const qv::rsp_opt_friend& reply);
    bool onRspNearPlayer(const qv::rsp_near_player& reply);
    // The unread dots of the rows' chat buttons.
    void update(float dt) override;

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    int getCurrentTab() const { return m_tab; }
    bool isDeleteMode() const { return m_deleteMode; }
    engine::Node* getBackground() const { return m_background; }
    engine::Node* getTabContainer() const { return m_tabContainer; }
    engine::MenuItem* getTab(int tab) const;
    engine::Node* getListBackground() const { return m_listBackground; }
    engine::TableView* getListView() const { return m_listView; }
    engine::Node* getListContainer() const { return m_listContainer; }
    engine::TableView* getNearbyTable() const { return m_table; }
    engine::Node* getButton(int tag) const;
    // The friends listed (every row, shown or scrolled away).
    size_t getListedCount() const { return m_friends.size(); }
    // The rows on show in the list's cells.
    std::vector<FriendRow*> getRows() const;
    // The row on show for that friend, or null.
    FriendRow* findRow(int userId) const;
    // Every row node the list has made: no more than its cells show at once.
    size_t getRowNodeCount() const { return m_rowPool.size(); }
    const std::vector<NearPlayer>& getNearPlayers() const { return m_nearPlayers; }

private:
    // What the friend list keeps of a friend between its rows.
    struct Listed {
        int userId = 0;
        bool online = false;
        bool textButtons = false;  // its relation came with a reply
    };

    bool isSliding() const { return getSlide() != Slide::None; }
    void initTabs();
    void initTab1();
    void initTab2();
    void clearTab();
    void initList();
    void addRow(int userId);
    void removeRow(int userId);
    Listed* findListed(int userId);
    void doLayout();
    engine::TableViewCell* friendCell(engine::TableView* table, int idx);
    // The row for a friend's cell: the friend's own row when it is free, else a free one shown anew,
    // else a new one.
    FriendRow* rowFor(const Listed& listed);
    bool isOnShow(const FriendRow* row) const;
    engine::Node* buildNearbyCell(const NearPlayer& player, const engine::Size& size);

    int m_tab = 0;
    bool m_deleteMode = false;
    engine::Node* m_background = nullptr;
    engine::Node* m_tabContainer = nullptr;
    MenuSimple* m_tabMenu = nullptr;
    engine::Node* m_listBackground = nullptr;
    engine::TableView* m_listView = nullptr;
    engine::Node* m_listContainer = nullptr;
    engine::Node* m_buttonMenu = nullptr;
    std::vector<Listed> m_friends;      // in the order they were added
    std::vector<size_t> m_shown;        // m_friends' indices from the top of the list down
    std::vector<FriendRow*> m_rowPool;  // retained; each in a cell or free
    engine::TableView* m_table = nullptr;
    std::vector<NearPlayer> m_nearPlayers;
    std::unordered_set<int> m_asked;  // nearby players asked for friendship while the panel is open
};
