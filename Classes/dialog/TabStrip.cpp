// Tab strips: layout and the one selected tab.
#include "dialog/TabStrip.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"

#include "scene/SceneUtil.h"

#include <algorithm>

// Builds one menu item per tab in a first pass that also sums up the strip's size, then places the
// items in a second pass once that size is known. Presses and calls from outside meet in select,
// which swaps the frames of the old and the new tab and reports the index. One numbering serves
// m_tabs, m_items and m_selected, so the two lists must stay parallel.
TabStrip* TabStrip::create(Orientation orientation, const std::vector<Tab>& tabs, float gap,
                           std::function<void(int index)> onSelect)
{
    return engine::createAutoreleased<TabStrip>(orientation, tabs, gap, std::move(onSelect));
}

bool TabStrip::init(Orientation orientation, const std::vector<Tab>& tabs, float gap,
                    std::function<void(int index)> onSelect)
{
    if (!engine::Node::init()) return false;
    m_tabs = tabs;
    m_onSelect = std::move(onSelect);
    m_menu = engine::Menu::create();
    m_menu->setPosition(0, 0);
    addChild(m_menu);

    std::vector<engine::Size> sizes;
    float length = 0, breadth = 0;
    for (size_t i = 0; i < tabs.size(); ++i) {
        const int index = static_cast<int>(i);
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(SceneUtil::frameSprite(tabs[i].normalFrame),
                                                                      nullptr, [this, index](engine::Ref*) {
                                                                          // Only presses are filtered here: select(index,
                                                                          // true) called from code on the tab already selected
                                                                          // still calls onSelect.
                                                                          if (index == m_selected) return;
                                                                          select(index, true);
                                                                      });
        engine::Size s = item->getContentSize();
        if (!tabs[i].text.empty()) {
            engine::Label* label = SceneUtil::label(tabs[i].text, tabs[i].textSize);
            label->setPosition(s.width / 2, s.height / 2);
            item->addChild(label, 1);
        }
        sizes.push_back(s);
        length += orientation == Orientation::Vertical ? s.height : s.width;
        breadth = std::max(breadth, orientation == Orientation::Vertical ? s.width : s.height);
        m_items.push_back(item);
        m_menu->addChild(item, 0, index);
    }
    // Gaps lie only between tabs: three tabs 100 high with a gap of 10 give 320. The guard matters
    // because size() is unsigned, so 0 - 1 would wrap to a huge number.
    if (!tabs.empty()) length += gap * static_cast<float>(tabs.size() - 1);
    const engine::Size span =
        orientation == Orientation::Vertical ? engine::Size(breadth, length) : engine::Size(length, breadth);
    setContentSize(span);
    m_menu->setContentSize(span);

    float along = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const engine::Size s = sizes[i];
        if (orientation == Orientation::Vertical) {
            // y grows upwards, so the first tab is measured down from the top: with length 320,
            // tabs 100 high and gap 10 the centres are 270, 160 and 50.
            m_items[i]->setPosition(breadth / 2, length - along - s.height / 2);
            along += s.height + gap;
        } else {
            m_items[i]->setPosition(along + s.width / 2, breadth / 2);
            along += s.width + gap;
        }
    }
    return true;
}

engine::MenuItemSprite* TabStrip::getTab(int index) const
{
    return index >= 0 && index < getTabCount() ? m_items[index] : nullptr;
}

void TabStrip::showSelected(int index, bool selected)
{
    engine::MenuItemSprite* item = getTab(index);
    if (!item) return;
    const Tab& tab = m_tabs[index];
    // A tab without a selected frame keeps its normal one in both states.
    const std::string& frame = selected && !tab.selectedFrame.empty() ? tab.selectedFrame : tab.normalFrame;
    item->setNormalImage(SceneUtil::frameSprite(frame));
}

void TabStrip::select(int index, bool notify)
{
    if (!getTab(index)) return;
    // On the first selection m_selected is still -1; getTab gives null for it, so there is no old
    // tab to reset.
    if (index != m_selected) {
        showSelected(m_selected, false);
        m_selected = index;
        showSelected(m_selected, true);
    }
    // Called after m_selected has changed, so getSelected() already gives the new index inside the
    // callback.
    if (notify && m_onSelect) m_onSelect(index);
}
