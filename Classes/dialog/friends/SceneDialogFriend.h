// The friends side panel of the lobby: slides in from the right with two tabs, the friend list (friend
// requests to accept or refuse, private chat with an unread dot, sending gold, a delete mode with its
// confirmation, the add-friend pop-up) and the nearby players with their add buttons. It lives in the
// lobby's dialog layer under TAG_DIALOG_FRIEND and follows the friend service's replies row by row.
#pragma once

#include "dialog/SidePanel.h"
#include "engine/ui/TableViewDataSource.h"

#include <string>
#include <vector>

namespace engine {
class Node;
class ScrollView;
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
    engine::ScrollView* getListView() const { return m_listView; }
    engine::Node* getListContainer() const { return m_listContainer; }
    engine::TableView* getNearbyTable() const { return m_table; }
    engine::Node* getButton(int tag) const;
    // The rows in the order they were added.
    const std::vector<FriendRow*>& getRows() const { return m_rows; }
    FriendRow* findRow(int userId) const;
    const std::vector<NearPlayer>& getNearPlayers() const { return m_nearPlayers; }

private:
    bool isSliding() const { return getSlide() != Slide::None; }
    void initTabs();
    void initTab1();
    void initTab2();
    void clearTab();
    void initList();
    void addRow(int userId);
    void removeRow(FriendRow* row);
    void doLayout();
    engine::Node* buildNearbyCell(const NearPlayer& player, const engine::Size& size);

    int m_tab = 0;
    bool m_deleteMode = false;
    engine::Node* m_background = nullptr;
    engine::Node* m_tabContainer = nullptr;
    MenuSimple* m_tabMenu = nullptr;
    engine::Node* m_listBackground = nullptr;
    engine::ScrollView* m_listView = nullptr;
    engine::Node* m_listContainer = nullptr;
    engine::Node* m_buttonMenu = nullptr;
    std::vector<FriendRow*> m_rows;  // retained
    engine::TableView* m_table = nullptr;
    std::vector<NearPlayer> m_nearPlayers;
};
