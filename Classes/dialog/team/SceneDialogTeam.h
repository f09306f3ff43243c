// The team room: the captain and the invited members wait here before matching for a team mode. One
// seat per team member with avatar and name (an add-friend button on strangers), a side panel that
// invites online friends or nearby players (one by one or all friends at once), a shout of the room
// into the world chat (at most once every 16 seconds, captain only), the world chat panel, a help
// bubble for the mode, match (captain only) and leave. The room lives on the server: the lobby
// creates this screen on the first team-room push (tag TAG_DIALOG_TEAM) and hands it every later
// one through refrshData; leaving sends the leave request and closes at once.
#pragma once

#include "dialog/ModalLayer.h"
#include "engine/ui/TableViewDataSource.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TabStrip;
namespace engine {
class Label;
class MenuItem;
class Node;
class TableView;
}  // namespace engine
namespace qv {
class rsp_near_player;
class rsp_opt_friend;
class rsp_teamroom;
}  // namespace qv

class SceneDialogTeam : public ModalLayer, public engine::TableViewDataSource {
public:
    using DialogBase::init;
    static constexpr int TAG_BUTTON_MENU = 700001;
    static constexpr int TAG_SEAT_MENU = 700002;
    static constexpr int TAG_ROOM_TITLE = 700003;
    static constexpr int TAG_SEAT_FIRST = 710001;
    static constexpr int TAG_SEAT_CONTENT = 711000;
    static constexpr int TAG_SEAT_FREE_LABEL = 711001;
    static constexpr int TAG_SEAT_AVATAR = 711002;
    static constexpr int TAG_SEAT_NAME = 711003;
    static constexpr int TAG_SEAT_ADD_FRIEND = 711004;
    static constexpr int TAG_LEAVE = 720001;
    static constexpr int TAG_MATCH = 720002;
    static constexpr int TAG_INVITE_ONE = 720003;
    static constexpr int TAG_INVITE_ALL = 720004;
    static constexpr int TAG_WORLD_CHAT = 720005;
    static constexpr int TAG_SHOUT = 720006;
    static constexpr int TAG_HELP = 720007;
    static constexpr int TAG_TAB_FRIENDS = 760001;
    static constexpr int TAG_TAB_NEARBY = 760002;
    static constexpr int TAG_HELP_BUBBLE = 810000;
    static constexpr float SEAT_PANEL_WIDTH = 960;
    static constexpr float SEAT_PANEL_HEIGHT = 565;
    static constexpr float INVITE_PANEL_WIDTH = 430;
    static constexpr float INVITE_PANEL_HEIGHT = 630;
    static constexpr float FRIEND_TABLE_HEIGHT = 418;

    // One row of an invitation tab: a copy of the player it offers.
    struct Row {
        int userId = 0;
        std::string nick;
        int iconId = 0;
        int grade = 0;
    };

    // The room of mode `modeId`, tagged TAG_DIALOG_TEAM; null when it cannot be built.
    static SceneDialogTeam* create(int modeId);
    bool init(int modeId);

    // Applies a team-room push after PlayerInviteManager merged it: a push that says the room was
    // left leaves and closes; any other seats its members (a push with more members than free seats
    // logs "SceneDialogTeam refrshData ERROR" and the rest of it is not applied).
    void refrshData(const qv::rsp_teamroom& reply);
    // Sends the leave request.
    void exitTeam();

    // Every button and seat, by the sender's tag.
    void onMenuCallback(engine::Node* sender);
    // The invitation tabs (TAG_TAB_FRIENDS or TAG_TAB_NEARBY).
    void onClickTab(int tabTag);
    // A seat's add-friend button: its tag is the member's user id.
    void onClickAddFriend(engine::Node* button);

    // The seat of user `userId`, the first free seat, and whether a user is seated.
    engine::MenuItem* getHeadBtnByUid(int userId) const;
    engine::MenuItem* getHeadBtnByNomemberFirst() const;
    bool checkFriendInTeam(int userId) const;
    // The user seated in `seat` (0 when free).
    int seatedUser(const engine::MenuItem* seat) const;

    void initTab1();
    void initTab2();
    bool onRspOptFriend(const qv::rsp_opt_friend& change);
    bool onRspNearPlayer(const qv::rsp_near_player& near);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    int getModeId() const { return m_modeId; }
    int getSeatCount() const { return m_seatCount; }
    int getCurrentTab() const { return m_currentTab; }
    engine::TableView* getTableView() const { return m_tableView; }
    const std::vector<Row>& getOnlineFriends() const { return m_onlineFriends; }
    const std::vector<Row>& getNearPlayers() const { return m_nearPlayers; }
    engine::Node* getSeatPanel() const { return m_seatPanel; }
    engine::Node* getInvitePanel() const { return m_invitePanel; }
    engine::Node* getSeatMenu() const { return m_seatMenu; }
    engine::Node* getTabNode() const { return m_tabNode; }
    TabStrip* getTabs() const { return m_tabs; }
    engine::Node* getButton(int tag) const;
    engine::Label* getRoomTitle() const { return m_roomTitle; }
    engine::Node* getTitleImage() const { return m_titleImage; }
    // Monotonic seconds of the last shout; negative before the first.
    double getLastShoutTime() const { return m_lastShoutTime; }

    SceneDialogTeam();

protected:
    void onModalTouchEnded(engine::Touch* touch) override;
    void onBackKey() override;

private:
    void buildTitleBar();
    void buildButtons();
    void buildSeats();
    void buildInvitePanel();
    void seatMember(engine::MenuItem* seat, int userId, const qv::rsp_teamroom& reply, int entryIndex);
    void freeSeat(engine::MenuItem* seat);
    void refreshTitle();
    void refillOnlineFriends();
    void shout();
    void showHelp();
    void removeHelp();
    void leaveRoom(int soundId);
    engine::Node* buildRow(const Row& row, const engine::Size& cellSize);

    int m_modeId = 61;
    int m_seatCount = 0;
    engine::Node* m_tabNode = nullptr;
    int m_currentTab = 0;
    engine::TableView* m_tableView = nullptr;
    std::vector<Row> m_onlineFriends;
    std::vector<Row> m_nearPlayers;
    double m_lastShoutTime = -1.0;
    float m_titleBarHeight = 0;
    std::array<int, 5> m_seatUsers{};
    engine::Node* m_buttonMenu = nullptr;
    engine::Node* m_seatMenu = nullptr;
    engine::Node* m_seatPanel = nullptr;
    engine::Node* m_invitePanel = nullptr;
    engine::Node* m_leftHeader = nullptr;
    engine::Node* m_titleImage = nullptr;
    engine::Label* m_roomTitle = nullptr;
    TabStrip* m_tabs = nullptr;
};
