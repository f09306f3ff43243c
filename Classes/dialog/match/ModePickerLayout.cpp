// The mode picker's two rows.
#include "dialog/match/ModePickerLayout.h"

// Walks the buttons once with a running pen position, leaving closed ones unplaced and without
// using up space.
std::vector<ModePickerLayout::Place> ModePickerLayout::place(const std::vector<Button>& buttons)
{
    constexpr float kLeft = 172, kFirstRow = 377, kGap = 35, kRowGap = 10;
    std::vector<Place> places(buttons.size());
    float x = kLeft, y = kFirstRow;
    int open = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i].open) continue;
        // Corners are lower edges, so the second row drops by the fourth button's own height: 100
        // high gives y = 377 - 10 - 100 = 267.
        if (++open == 4) {
            x = kLeft;
            y = kFirstRow - kRowGap - buttons[i].size.height;
        }
        places[i].placed = true;
        places[i].corner = engine::Vec2(x, y);
        x += buttons[i].size.width + kGap;
    }
    return places;
}
