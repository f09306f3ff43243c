// The left page tabs with their two labels.
#include "dialog/LeftTabColumn.h"

#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

#include "dialog/TabStrip.h"
#include "scene/SceneUtil.h"

#include <string>

namespace {

// Builds a vertical tab strip whose tabs each carry two labels, one per state, and switches
// between them by visibility. The strip reports presses by index, and create translates these to
// the caller's tags. Selecting a tab does not touch the labels, so the caller runs showLabels
// after each change, including the first selection.
const engine::Color4B kText(14, 114, 161, 255);
const engine::Color4B kTextSelected(193, 98, 0, 255);
constexpr float kPitch = 95;
constexpr float kFirstCentreY = 502.5f;
constexpr float kTextSize = 28;

}  // namespace

namespace LeftTabColumn {

TabStrip* create(const std::vector<Tab>& tabs, int menuTag, std::function<void(int tag)> onSelect)
{
    std::vector<TabStrip::Tab> pictures(tabs.size(),
                                        TabStrip::Tab{"comm_img_28.png", "comm_img_29.png", "", kTextSize});
    // A temporary sprite is made just to measure the tab picture. Passing the pitch less this
    // height as the gap keeps centres 95 apart: a height of 80 would give a gap of 15.
    const float height = SceneUtil::frameSprite("comm_img_28.png")->getContentSize().height;
    std::vector<int> tags;
    for (const Tab& tab : tabs) tags.push_back(tab.tag);
    // The callback owns a copy of the tags, because the caller's tab list may be gone by the time
    // a tab is pressed.
    TabStrip* strip =
        TabStrip::create(TabStrip::Orientation::Vertical, pictures, kPitch - height, [tags, onSelect](int index) {
            if (onSelect && index >= 0 && index < static_cast<int>(tags.size())) onSelect(tags[index]);
        });
    if (!strip) return nullptr;
    strip->setTag(menuTag);
    for (size_t i = 0; i < tabs.size(); ++i) {
        engine::MenuItem* item = strip->getTab(static_cast<int>(i));
        item->setTag(tabs[i].tag);
        const engine::Size s = item->getContentSize();
        const std::string text = SceneUtil::str(tabs[i].textId);
        engine::Label* normal = SceneUtil::buttonLabel(text, kTextSize, kText);
        normal->setPosition(52, s.height / 2 + 4);
        item->addChild(normal, 1, TAG_NORMAL_LABEL);
        engine::Label* selected = SceneUtil::buttonLabel(text, kTextSize, kTextSelected);
        selected->setPosition(82, s.height / 2 + 4);
        // Both labels exist from the start, so the selected one is hidden until showLabels picks
        // its tab.
        selected->setVisible(false);
        item->addChild(selected, 1, TAG_SELECTED_LABEL);
    }
    // The strip's origin is its bottom left; its first tab's centre goes to y 502.5.
    strip->setPosition(0, kFirstCentreY + height / 2 - strip->getContentSize().height);
    return strip;
}

void showLabels(TabStrip* strip, int tag)
{
    if (!strip) return;
    for (int i = 0; i < strip->getTabCount(); ++i) {
        // Tabs are matched by tag, not position. A tag that no tab has puts them all back to their
        // normal labels.
        const bool chosen = strip->getTab(i)->getTag() == tag;
        if (engine::Label* normal = label(strip, i, false)) normal->setVisible(!chosen);
        if (engine::Label* selected = label(strip, i, true)) selected->setVisible(chosen);
    }
}

engine::Label* label(TabStrip* strip, int index, bool selected)
{
    engine::MenuItem* item = strip ? strip->getTab(index) : nullptr;
    if (!item) return nullptr;
    // The label tags are searched among this tab's own children, so every tab can reuse the same
    // two values.
    return dynamic_cast<engine::Label*>(item->getChildByTag(selected ? TAG_SELECTED_LABEL : TAG_NORMAL_LABEL));
}

}  // namespace LeftTabColumn
