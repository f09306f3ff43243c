// The rankings: four tabs down the left choose the grade ranking, the fog-mode grade ranking (both
// with the player's own entry in the footer), or one of two sprite grids filtered by sprite type,
// where a sprite's button asks for that sprite's mastery or star ranking and shows it in a pop-up.
#pragma once

#include "dialog/GridTableSource.h"
#include "dialog/ModalLayer.h"
#include "engine/ui/TableViewDataSource.h"

#include <vector>

class LobbyFrame;
class QuorGameObjSprite;
class TabStrip;
struct QuorGameObjGradeInfo;
namespace qv {
class rsp_spirite_rank;
class rsp_spirite_star_rank;
}  // namespace qv
namespace engine {
class Label;
class Node;
class TableView;
}  // namespace engine

class SceneDialogRank : public ModalLayer, public engine::TableViewDataSource {
public:
    using DialogBase::init;
    static constexpr int TAB_GRADE = 410001;
    static constexpr int TAB_MASTERY = 410002;
    static constexpr int TAB_STAR = 410003;
    static constexpr int TAB_FOG = 410004;
    static constexpr int TAG_TAB_MENU = 410000;
    static constexpr int TAG_SPRITE_FRAME = 420000;
    static constexpr int TAG_SHOW_RANK = 430000;  // a sprite card's ranking button
    static constexpr int PER_ROW = 5;
    static constexpr float SPRITE_ROW_HEIGHT = 390;

    // The left tabs in their order: tag and label (table 0).
    struct LeftTab {
        int tag;
        int textId;
    };
    static const std::vector<LeftTab>& leftTabs();
    // The sprite type filters in their order: label (table 0) and mask.
    struct TypeTab {
        int textId;
        int mask;
    };
    static const std::vector<TypeTab>& typeTabs();

    static SceneDialogRank* create();
    bool init() override;

    // The tab with `tag` becomes current; silent before the first grade reply.
    void onClickLeftTab(int tag);
    void onClickSpriteTypeTab(int mask);
    void onClickShowSpriteRank(int spriteId);

    bool onRspRank(void* unused);
    bool onRspFogRank(void* unused);
    bool onRspSpriteRank(const qv::rsp_spirite_rank& reply);
    bool onRspStarRank(const qv::rsp_spirite_star_rank& reply);

    // A ranking row of width `width` for `entry` (the "no entry" text when null).
    static engine::Node* createGradeItem(float width, const QuorGameObjGradeInfo* entry);
    // The place marker: a medal for the first three places, the number from the fourth on.
    static engine::Node* createPlace(int rank);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    int getCurrentTab() const { return m_currentTab; }
    bool isAwaitingFirstReply() const { return m_firstReply; }
    int getSpriteMask() const { return m_spriteMask; }
    const std::vector<QuorGameObjSprite*>& getSpriteList() const { return m_sprites; }
    LobbyFrame* getFrame() const { return m_frame; }
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getListFrame() const { return m_listFrame; }
    engine::Node* getHeaderNode() const { return m_header; }
    engine::Node* getOwnNode() const { return m_own; }
    engine::TableView* getRankTable() const { return m_rankTable; }
    engine::Node* getSpritePanel() const { return m_spritePanel; }
    engine::TableView* getSpriteTable() const { return m_spriteTable; }
    TabStrip* getLeftTabs() const { return m_leftTabs; }
    TabStrip* getTypeTabs() const { return m_typeTabs; }

    SceneDialogRank();

private:
    void createTab();
    void createTitle();
    // Reloads the ranking table and scrolls it to its first row.
    void showRankingFromTop();
    void createMyRank();
    void initMasterySpriteList(int mask);
    engine::Node* createJinglingCard(const QuorGameObjSprite& sprite, float columnWidth);
    bool isRankingTab() const { return m_currentTab == TAB_GRADE || m_currentTab == TAB_FOG; }
    void hideWaiting();

    bool m_firstReply = true;
    int m_currentTab = 0;
    int m_spriteMask = 0;
    LobbyFrame* m_frame = nullptr;
    engine::Node* m_panel = nullptr;
    engine::Node* m_listFrame = nullptr;
    engine::Node* m_header = nullptr;
    engine::Node* m_own = nullptr;
    engine::TableView* m_rankTable = nullptr;
    engine::Node* m_spritePanel = nullptr;
    engine::TableView* m_spriteTable = nullptr;
    TabStrip* m_leftTabs = nullptr;
    TabStrip* m_typeTabs = nullptr;
    std::vector<engine::Label*> m_typeLabels;
    std::vector<QuorGameObjSprite*> m_sprites;  // records of GameRoleManager
    GridTableSource m_spriteSource;
};
