// The help: a full-window scene dialog whose first tab pages through three illustrated help pages
// (arrows, a horizontal swipe, page dots; numbered tip bubbles pointing at parts of each picture) and
// whose three other tabs list the battle props of one type each, with icon, name, description and
// the prop's particle effect playing. A guide mode frames the back button with a tutorial bubble and
// calls its callback when the dialog closes.
#pragma once

#include "data/QuorGameLocalObjPropInfo.h"
#include "dialog/ModalLayer.h"
#include "engine/ui/TableViewDataSource.h"

#include <set>
#include <string>
#include <vector>

class GameDelegateBase;
class LobbyFrame;
class TabStrip;
namespace engine {
class Sprite;
class TableView;
}  // namespace engine

// One tip bubble of a help page: the point its pointer touches (page-picture coordinates), its text
// (table 0), the side its pointer comes from (0 bubble below the point, 1 above, 2 right, 3 left) and
// the text's width.
struct Help_Desc_Info {
    float x;
    float y;
    int textId;
    int direction;
    float width;
};

class SceneDialogHelp : public ModalLayer, public engine::TableViewDataSource {
public:
    static constexpr int TAB_PAGES = 410001;
    static constexpr int TAB_PROPS_1 = 410002;
    static constexpr int TAB_PROPS_2 = 410003;
    static constexpr int TAB_PROPS_3 = 410004;
    static constexpr int TAG_TAB_MENU = 410000;
    static constexpr int TAG_BACK = 300001;
    static constexpr int TAG_MONEY_PLUS = 300003;
    static constexpr int TAG_PAGE_PICTURE = 500001;
    static constexpr int TAG_PROP_TABLE = 500003;
    static constexpr int TAG_PAGE_DOT = 510000;  // + page
    static constexpr int TAG_CURRENT_DOT = 520000;
    static constexpr int PAGE_COUNT = 3;
    static constexpr float PROP_ROW_HEIGHT = 320;
    static constexpr float SWIPE_STEP = 10;  // points a move must cover to turn a page

    // `onClose` (owned; may be null) hears the closing in guide mode only.
    static SceneDialogHelp* create(bool guide, GameDelegateBase* onClose);
    using ModalLayer::init;
    virtual bool init(bool guide, GameDelegateBase* onClose);

    // The tip bubbles of one page (empty for a page out of range).
    static const std::vector<Help_Desc_Info>& pageTips(int page);
    // Where a bubble and its pointer go, for a pointer `pointerHeight` high and a bubble of `bubble`.
    struct TipPlacement {
        engine::Vec2 pointer;
        float pointerRotation = 0;
        bool pointerFlippedY = false;
        engine::Vec2 bubble;
    };
    static TipPlacement placeTip(const Help_Desc_Info& info, float pointerHeight, const engine::Size& bubble);
    // Replaces the picture's children by the bubbles of `page`.
    static void initDesc(engine::Node* picture, int page);
    static void createHelpTip(engine::Node* picture, const Help_Desc_Info& info);

    // The tab with `tag` becomes current (click sound unless it is the opening tab).
    void onClickLeftTab(int tag);
    // Turns the help pages by `step` (-1 back, +1 forward), wrapping round.
    void onClickArrow(int step);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    bool isGuide() const { return m_guide; }
    int getPage() const { return m_page; }
    PROP_TYPE getPropType() const { return m_propType; }
    const std::vector<QuorGameLocalObjPropInfo*>& getPropList() const { return m_props; }
    engine::Node* getContent() const { return m_content; }
    engine::Node* getPanel() const { return m_panel; }
    LobbyFrame* getFrame() const { return m_frame; }
    TabStrip* getLeftTabs() const { return m_leftTabs; }

    SceneDialogHelp() = default;

protected:
    void onModalTouchBegan(engine::Touch* touch) override;
    void onModalTouchMoved(engine::Touch* touch) override;

private:
    void createTab();
    void initTab1();
    void initTab2(PROP_TYPE type);
    void createGuideForCloseButton();
    void onMenuCallback(int tag);
    // The particle effect of a prop row, or null (logged once per name) when it cannot be loaded.
    engine::Node* createPropEffect(const std::string& showfile);

    bool m_guide = false;
    bool m_firstTab = true;
    bool m_swipeArmed = false;
    int m_page = 0;
    PROP_TYPE m_propType = PROP_TYPE_1;
    LobbyFrame* m_frame = nullptr;
    engine::Node* m_panel = nullptr;
    engine::Node* m_content = nullptr;
    TabStrip* m_leftTabs = nullptr;
    std::vector<QuorGameLocalObjPropInfo*> m_props;  // records of PlayerLocalDataManager
    std::set<std::string> m_missingEffects;
};
