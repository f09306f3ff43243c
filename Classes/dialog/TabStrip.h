// The tab strips of the lobby's screens (the shop's and the rankings' page tabs, the friends panel's
// lists): a row or column of buttons of which one is selected at a time; the selected one shows its
// selected frame. Tabs run from the strip's top (vertical) or left (horizontal), `gap` apart; the
// strip's content size spans them all, its origin at the bottom left.
//
// How a screen uses it: TabStrip::create(orientation, tabs, gap, onSelect), place it, then select(0)
// (no call back) or select(0, true). A press on another tab selects it and calls onSelect(index);
// a press on the selected tab does nothing. Sounds are the screen's business in onSelect.
#pragma once

#include "engine/nodes/Node.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Menu;
class MenuItemSprite;
}  // namespace engine

class TabStrip : public engine::Node {
public:
    enum class Orientation { Vertical, Horizontal };
    struct Tab {
        std::string normalFrame;
        std::string selectedFrame;
        std::string text;  // optional label, centred, in the game font
        float textSize = 26;
    };

    using engine::Node::init;
    static TabStrip* create(Orientation orientation, const std::vector<Tab>& tabs, float gap,
                            std::function<void(int index)> onSelect);
    bool init(Orientation orientation, const std::vector<Tab>& tabs, float gap,
              std::function<void(int index)> onSelect);

    // Shows `index` selected (nothing for an index out of range); calls onSelect when `notify`.
    void select(int index, bool notify = false);
    int getSelected() const { return m_selected; }
    int getTabCount() const { return static_cast<int>(m_items.size()); }
    engine::MenuItemSprite* getTab(int index) const;
    engine::Menu* getMenu() const { return m_menu; }

private:
    void showSelected(int index, bool selected);

    std::vector<Tab> m_tabs;
    std::vector<engine::MenuItemSprite*> m_items;
    engine::Menu* m_menu = nullptr;
    std::function<void(int)> m_onSelect;
    int m_selected = -1;
};
