// The head choice: every head picture of the head table in a grid of four per row, a lock on those
// the player does not own and a red dot on those newly marked. Touching an owned head selects it; OK
// sends the change when the selection differs from the current head. The profile shows the reply.
#pragma once

#include "engine/ui/MenuItem.h"

#include "dialog/FramedPopup.h"
#include "dialog/ModalLayer.h"

#include <vector>

namespace engine {
class ScrollView;
class Sprite;
}  // namespace engine
class QuorGameObjHead;

// The sprite id a head picture's file name belongs to: the first of 1001 to 1022 whose decimal text
// occurs in `file`; -1 when none does (or for null).
int getSpriteIdFromString(const char* file);

class DialogChoseHead : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 150;
    static constexpr float PANEL_WIDTH = 645;
    static constexpr float PANEL_HEIGHT = 490;
    static constexpr float INNER_WIDTH = 595;
    static constexpr float INNER_HEIGHT = 286;
    static constexpr float CELL_WIDTH = 135;
    static constexpr float CELL_HEIGHT = 118;
    static constexpr int COLUMNS = 4;
    static constexpr float VIEW_HEIGHT = 236;
    static constexpr float FRAME_SCALE = 0.84f;
    static constexpr int TAG_NEW_DOT = 555555;
    static constexpr int TEXT_HINT = 136;
    static constexpr int TEXT_LOCKED = 137;
    static constexpr int FIRST_SPRITE_ID = 1001;
    static constexpr int LAST_SPRITE_ID = 1022;

    static DialogChoseHead* create();
    bool init() override { return initItem(); }
    bool initItem();

    void onClickHead(engine::Node* cell);
    void onClickSure(engine::Node* sender);
    void onClickClose(engine::Node* sender);

    engine::Node* getPanel() const { return m_popup.frame; }
    engine::Node* getInnerFrame() const { return m_popup.inner; }
    engine::Node* getHint() const { return m_hint; }
    engine::ScrollView* getScrollView() const { return m_scroll; }
    engine::Node* getContent() const { return m_content; }
    engine::Sprite* getSelectionFrame() const { return m_selection; }
    // The head record the selection holds, or null.
    QuorGameObjHead* getSelectedHead() const;
    // The cell of head index `index` (in the head table's order), or null.
    engine::MenuItem* getCell(int index) const;
    int getCellCount() const { return static_cast<int>(m_cells.size()); }
    engine::Node* getOkButton() const { return m_popup.okButton; }
    engine::Node* getCloseButton() const { return m_popup.closeButton; }

private:
    void buildGrid();
    void select(engine::MenuItem* cell);

    FramedPopup m_popup;
    engine::Node* m_hint = nullptr;
    engine::ScrollView* m_scroll = nullptr;
    engine::Node* m_content = nullptr;
    engine::Sprite* m_selection = nullptr;
    std::vector<engine::MenuItem*> m_cells;
};
