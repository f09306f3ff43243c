// Figures of the team room that do not need a screen: where the seats go, each mode's title picture
// and help text, and the world-chat shout's limit and text.
#pragma once

#include "engine/base/Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace TeamRoomLayout {

constexpr int kMaxSeats = 5;
constexpr int kShoutSeconds = 16;

// The centres of `count` seats in a seat menu `width` wide: three seats form a triangle (two up, one
// down), five two up and three down. Counts with no layout of their own take the first seats of the
// nearest one (1 and 2 of the three, 4 of the five); more than five are cut to five, none gives none.
std::vector<engine::Vec2> seatPositions(int count, float width);

struct ModeLook {
    const char* titleFrame;
    int helpTextId;
};
// The title picture and help text of mode `modeId` ("team_img_4.png" and 379 for an unknown mode).
ModeLook modeLook(int modeId);

// True when a shout at monotonic second `now` is allowed after the last one at `last` (negative: none
// yet). Elapsed time, so that a date set back does not lock the button.
inline bool mayShout(double now, double last)
{
    return last < 0 || now - last >= kShoutSeconds;
}
// The world-chat line that offers room `roomId`: the room id inside the offer markup, then the
// shown text (`offerText` and `modeName`).
std::string shoutText(int roomId, const std::string& offerText, const std::string& modeName);

}  // namespace TeamRoomLayout
