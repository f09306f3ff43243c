// The layout pass of the mode picker's buttons: closed modes are hidden, open ones are placed left to
// right from (172, 377) with 35 points between them, and the fourth open one starts a second row
// whose top edge is 10 below the first row's bottom.
#pragma once

#include "engine/base/Geometry.h"

#include <vector>

namespace ModePickerLayout {

struct Button {
    bool open = false;
    engine::Size size;
};

// The lower-left corner of each button in list order; a closed button keeps no place (`placed`
// false).
struct Place {
    bool placed = false;
    engine::Vec2 corner;
};

std::vector<Place> place(const std::vector<Button>& buttons);

}  // namespace ModePickerLayout
