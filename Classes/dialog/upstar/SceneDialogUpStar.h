// The star upgrade list: the player's own sprites as cards under a row of sprite-type tabs (a tab only
// for the types some owned sprite has), each card with the sprite's portrait, name, element badge and
// stars, and a button that opens the star upgrade pop-up for it; the button carries a red dot when the
// player holds enough star-up stones for the next star. During the tutorial the first card's button is
// covered by the tutorial mask. The list follows every owned-sprites update.
#pragma once

#include "data/QuorGameObjMySprite.h"
#include "dialog/GridTableSource.h"
#include "dialog/ModalLayer.h"

#include <vector>

class LobbyFrame;
namespace qv {
class rsp_my_spirite;
}
class TabStrip;
namespace engine {
class Label;
class MenuItem;
class Node;
class TableView;
}  // namespace engine

class SceneDialogUpStar : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int TAG_MENU = 600001;
    static constexpr int TAG_CLOSE = 600000;
    static constexpr int TAG_GOLD_LABEL = 620001;
    static constexpr int TAG_MONEY_LABEL = 620002;
    static constexpr int TAG_STONE_LABEL = 620003;
    static constexpr int TAG_GOLD_PLUS = 630001;
    static constexpr int TAG_MONEY_PLUS = 630002;
    static constexpr int TAG_STONE_PLUS = 630003;
    static constexpr int TAG_CARD_BUTTON = 610000;
    static constexpr float ROW_HEIGHT = 390;
    static constexpr int PER_ROW = 5;
    static constexpr float TAB_STEP = 183;

    // The type tabs in their order: text (table 0) and mask.
    struct TypeTab {
        int textId;
        int mask;
    };
    static const std::vector<TypeTab>& typeTabs();

    static SceneDialogUpStar* create();
    bool init() override;

    // Refills the shown list with the owned sprites whose type shares a bit with `mask`.
    void refreshData(int mask);
    bool onRspMySprite(const qv::rsp_my_spirite& update);
    bool onClickGuideUpstar(void* mask);

    // True when the sprite's next star exists, costs star-up stones, and the player holds at least
    // that many of them.
    static bool canAffordNextStar(int spriteId, int star);
    // One card slot (cw / 5 x 390, anchored at its centre) for an owned record.
    engine::Node* buildCard(const QuorGameObjMySprite& mine, float slotWidth, bool first);

    int getMask() const { return m_mask; }
    const std::vector<QuorGameObjMySprite>& getShownList() const { return m_shown; }
    TabStrip* getTabs() const { return m_tabs; }
    // The masks of the tabs made, in their order.
    const std::vector<int>& getTabMasks() const { return m_tabMasks; }
    engine::TableView* getTable() const { return m_table; }
    engine::Node* getOuterFrame() const { return m_outer; }
    engine::Node* getInnerFrame() const { return m_inner; }
    LobbyFrame* getFrame() const { return m_frame; }
    engine::MenuItem* getGuideTarget() const { return m_guideTarget; }
    engine::Node* getGuideMask() const { return m_guideMask; }

    SceneDialogUpStar();

private:
    void buildTabs();
    // The card table inside the inner frame of `innerSize`.
    void buildTable(const engine::Size& innerSize);
    // The tutorial mask over the first card's button.
    void coverGuideTarget();
    void onClickSpriteTypeTab(int index);
    void openUpstar(int spriteId);
    bool onFrameButton(int tag);

    bool m_opening = true;
    std::vector<QuorGameObjMySprite> m_shown;  // copies: rows are built lazily, after pushes
    engine::TableView* m_table = nullptr;
    int m_mask = 0;
    GridTableSource m_source;
    LobbyFrame* m_frame = nullptr;
    engine::Node* m_outer = nullptr;
    engine::Node* m_inner = nullptr;
    TabStrip* m_tabs = nullptr;
    std::vector<int> m_tabMasks;
    std::vector<engine::Label*> m_tabLabels;
    engine::MenuItem* m_guideTarget = nullptr;
    engine::Node* m_guideMask = nullptr;
    int m_guideSpriteId = 0;
};
