// The star upgrade pop-up for one owned sprite: the sprite before and after the next star with the
// attribute that star raises, the sprite's accumulated star-up attributes, every star level with what
// it adds, the star-up stones held, and the upgrade button with the next star's stone cost (the server
// decides whether the player can pay). At the highest star the button closes the pop-up. A successful
// upgrade plays its sound and rebuilds the pop-up at the new star.
#pragma once

#include "dialog/ModalLayer.h"

namespace qv {
class rsp_spirite_upstar;
}
namespace engine {
class Label;
class Menu;
class MenuItem;
class Node;
class ScrollView;
}  // namespace engine

class DialogUpstar : public ModalLayer {
public:
    using DialogBase::init;
    static constexpr int VEIL_ALPHA = 125;
    static constexpr float PANEL_WIDTH = 890;
    static constexpr float PANEL_HEIGHT = 655;
    static constexpr float LEVEL_ROW = 40;
    static constexpr float ATTR_ROW = 33;
    static constexpr int STONE_TEXT = 252;

    static DialogUpstar* create(int spriteId);
    bool init(int spriteId) { return initItem(spriteId); }
    bool initItem(int spriteId);

    void refreshData();
    void onClickUp(engine::Node* sender);
    bool onClickGuideUpstar(void* mask);
    void onClickClose(engine::Node* sender);
    bool onRspSpriteUpstar(const qv::rsp_spirite_upstar& reply);

    int getSpriteId() const { return m_spriteId; }
    // The owned sprite's star now (0 when not owned).
    int currentStar() const;
    engine::Node* getPanel() const { return m_panel; }
    engine::Node* getInfoFrame() const { return m_info; }
    engine::Node* getFigure() const { return m_figure; }
    engine::Node* getAttrList() const { return m_attr; }
    engine::Node* getLevelList() const { return m_levels; }
    engine::Menu* getButtonMenu() const { return m_menu; }
    engine::MenuItem* getButton() const { return m_button; }
    engine::Label* getStoneLabel() const { return m_stones; }
    engine::Node* getGuideMask() const { return m_guideMask; }

private:
    // The info frame's level box on the right (its size back), and left of it the attribute list
    // between its two bars and the figure area above them; `margin` is the frame's inner margin.
    engine::Size buildLevelBox(const engine::Size& frame, float margin);
    void buildAttributesAndFigure(const engine::Size& frame, float margin, const engine::Size& levelBox);
    void initMenu();
    void initRight();
    void initAttr();
    void initFigure();

    int m_spriteId = 0;
    engine::Node* m_figure = nullptr;
    engine::Node* m_attr = nullptr;
    engine::Node* m_levels = nullptr;
    engine::ScrollView* m_attrView = nullptr;
    engine::ScrollView* m_levelView = nullptr;
    engine::Node* m_panel = nullptr;
    engine::Node* m_info = nullptr;
    engine::Menu* m_menu = nullptr;
    engine::MenuItem* m_button = nullptr;
    engine::Label* m_stones = nullptr;
    engine::Node* m_guideMask = nullptr;
};
