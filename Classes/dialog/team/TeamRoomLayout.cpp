// Seat places, mode looks and the shout of the team room.
#include "dialog/team/TeamRoomLayout.h"

#include <cstdio>

namespace {

// Answers from fixed tables and its arguments alone: a seat count becomes a list of centres, a
// mode id a picture and text id, a room id a chat line. No state is kept between calls, so their
// order does not matter.
struct ModeRow {
    int modeId;
    TeamRoomLayout::ModeLook look;
};
const ModeRow kModes[] = {{51, {"team_img_9.png", 380}},   {61, {"team_img_8.png", 379}},
                          {71, {"team_img_4.png", 381}},   {81, {"team_img_7.png", 383}},
                          {91, {"team_img_6.png", 382}},   {101, {"team_img_11.png", 385}},
                          {111, {"team_img_10.png", 384}}, {121, {"team_img_12.png", 393}}};

}  // namespace

std::vector<engine::Vec2> TeamRoomLayout::seatPositions(int count, float w)
{
    // Offsets from the middle keep the group centred: a width of 960 puts three seats at x 245,
    // 715 and 480.
    const engine::Vec2 three[] = {{w / 2 - 235, 370}, {w / 2 + 235, 370}, {w / 2, 165}};
    const engine::Vec2 five[] = {
        {w / 2 - 115, 370}, {w / 2 + 115, 370}, {w / 2 - 235, 165}, {w / 2, 165}, {w / 2 + 235, 165}};
    // Must come before the loop, as the larger table has five entries.
    if (count > kMaxSeats) count = kMaxSeats;
    std::vector<engine::Vec2> seats;
    const engine::Vec2* layout = count <= 3 ? three : five;
    for (int i = 0; i < count; ++i) seats.push_back(layout[i]);
    return seats;
}

TeamRoomLayout::ModeLook TeamRoomLayout::modeLook(int modeId)
{
    for (const ModeRow& row : kModes)
        if (row.modeId == modeId) return row.look;
    return {"team_img_4.png", 379};
}

std::string TeamRoomLayout::shoutText(int roomId, const std::string& offerText, const std::string& modeName)
{
    // The fixed text takes 26 characters and an int at most 11, so 64 bytes hold it with the
    // terminator.
    char markup[64];
    std::snprintf(markup, sizeof(markup), "<reseaon>roomid=%d</reseaon>", roomId);
    return std::string(markup) + offerText + " " + modeName + " ";
}
