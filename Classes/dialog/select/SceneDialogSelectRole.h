// The earlier form of the pre-battle sprite choice, for single and team rooms in one screen: the
// sprite list of the later forms (every sprite of the table, owned ones usable), one preview that
// alternates between the picked sprite's two active skills, and either the enter button or, in mode
// 31, five seat cards with a lock button. Nothing in the game opens it any more.
#pragma once

#include "dialog/select/SelectRoleBase.h"
#include "engine/ui/TableViewDataSource.h"

#include <array>

class SkillDisplayLayer;
namespace qv {
class rsp_chose_spirite;
}
namespace engine {
class MenuItem;
class TableView;
class TableViewCell;
}  // namespace engine

class SceneDialogSelectRole : public SelectRoleBase, public engine::TableViewDataSource {
public:
    static constexpr int TAG_ENTER = 20002;
    static constexpr int TAG_PREVIEW = 20003;
    static constexpr int TEAM_MODE = 31;
    static constexpr int SEATS = 5;
    static constexpr float SEAT_GAP = 3;
    static constexpr float CARD_HEAD_MARGIN = 10;

    // Tagged 9100014; autoreleased; null when it cannot be built.
    static SceneDialogSelectRole* create();
    bool init() override;

    void onClickSelectRole(engine::Node* item) override;
    void onMenuCallback(engine::Node* sender);
    void onClickLock(engine::Node* button);
    void onClickUnLock(engine::Node* button);
    bool onChoseSprite(const qv::rsp_chose_spirite& rsp);
    bool onDisplayFinishcallback(void* layer);

    // A table of the sprites two to a row (no table of the screen uses it).
    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    engine::Node* getCardNode() const { return cardNode; }
    SkillDisplayLayer* getPreview() const;
    engine::MenuItem* getSeatCard(int seat) const;
    engine::MenuItem* getLockButton() const { return m_lockButton; }
    engine::MenuItem* getUnlockButton() const { return m_unlockButton; }
    engine::MenuItem* getEnterButton() const { return m_enterButton; }
    // The picked sprite's id, -1 before a pick.
    int getPickedSpriteId() const;

    SceneDialogSelectRole() = default;

private:
    void buildTeamColumn(float columnWidth);
    void buildEnterArea(float columnWidth);
    void swapButtons(engine::Node* hide);

    engine::Node* cardNode = nullptr;
    WidgetTimeDown* timeDown = nullptr;
    std::array<engine::MenuItem*, SEATS> seatCards{};
    std::array<int, SEATS> seatUsers{};  // the seated player's id per card, 0 for an empty seat
    int pickedSpriteId = -1;
    engine::MenuItem* m_lockButton = nullptr;
    engine::MenuItem* m_unlockButton = nullptr;
    engine::MenuItem* m_enterButton = nullptr;
};
