// The column of page tabs down the left of the rankings and the help: tabs "comm_img_28.png" (normal)
// and "comm_img_29.png" (selected) 95 apart, the first centred at y 502.5, each tab's left edge at
// x 0. Each tab carries its label twice: blue at x 52 while normal, orange at x 82 while selected
// (the selected picture is wider on the left).
//
// How a screen uses it: LeftTabColumn::create(tabs, menuTag, onSelect) and add the strip; in
// onSelect(tag) call showLabels(strip, tag) and show the tab's content. Sounds are the screen's.
#pragma once

#include <functional>
#include <vector>

class TabStrip;
namespace engine {
class Label;
}  // namespace engine

namespace LeftTabColumn {

struct Tab {
    int tag;     // the tab item's tag, handed to onSelect
    int textId;  // its label (table 0)
};

constexpr int TAG_NORMAL_LABEL = 1;
constexpr int TAG_SELECTED_LABEL = 2;

// The strip, tagged `menuTag` and placed; a press on another tab selects it and calls onSelect with
// that tab's tag. No tab is selected yet.
TabStrip* create(const std::vector<Tab>& tabs, int menuTag, std::function<void(int tag)> onSelect);
// Shows on every tab the label of its state: the selected label on the tab tagged `tag`.
void showLabels(TabStrip* strip, int tag);
// The label a tab shows in one state (null when `index` is out of range).
engine::Label* label(TabStrip* strip, int index, bool selected);

}  // namespace LeftTabColumn
