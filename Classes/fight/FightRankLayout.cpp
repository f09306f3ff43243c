/*
 * Sorts row indices instead of rows, stacks them downward with a running offset and writes each y
 * back at the row's original index.
 */
#include "fight/FightRankLayout.h"

#include <algorithm>
#include <numeric>

namespace FightRankLayout {

Placed place(const std::vector<Row>& rows, float contentHeight)
{
    Placed out;
    out.rowY.assign(rows.size(), 0);
    std::vector<size_t> team, players;
    for (size_t i = 0; i < rows.size(); ++i) (rows[i].type != 0 ? team : players).push_back(i);
    auto byTag = [&rows](size_t a, size_t b) { return rows[a].tag < rows[b].tag; };
    std::stable_sort(team.begin(), team.end(), byTag);
    std::stable_sort(players.begin(), players.end(), byTag);
    float offset = 0;
    for (size_t i : team) {
        out.rowY[i] = contentHeight - rows[i].height - offset;
        offset += rows[i].height;
    }
    if (!team.empty()) out.separatorY = contentHeight - offset;
    // The offset carries on: in a height of 300, a team row of 40 gives y 260, a player row of 30
    // then 230.
    for (size_t i : players) {
        out.rowY[i] = contentHeight - rows[i].height - offset;
        offset += rows[i].height;
    }
    return out;
}

}  // namespace FightRankLayout
