// How the live ranking's rows stack: team rows (type other than 0) from the top, each group by tag, then
// the red line (when there are team rows), then the player rows.
#pragma once

#include <vector>

namespace FightRankLayout {

struct Row {
    int tag = 0;
    int type = 0;
    float height = 0;
};

struct Placed {
    std::vector<float> rowY;  // y of each row, in the order given
    float separatorY = -1;    // y of the red line; -1 when there are no team rows
};

// The tag of the row of a rank slot.
inline int rowTag(int type, int rankIndex)
{
    return (type + 1) * 1000 + rankIndex;
}

// Positions in a content of `contentHeight`.
Placed place(const std::vector<Row>& rows, float contentHeight);

}  // namespace FightRankLayout
