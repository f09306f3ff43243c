// Where a task's go button takes the player, by the task's type: the screen where the task is done.
#pragma once

namespace TaskRoads {

enum class Road {
    None,       // no destination: the tasks stay open
    Friends,    // 2
    Share,      // 3
    NotHere,    // 4, 7, 8, 9: a toast, the tasks stay open
    TeamRoom,   // 5 (mode 51), 6 (mode 61)
    Shop,       // 10
    WorldChat,  // 11
    UpStar,     // 12
};

Road roadOf(int type);
// The team-room mode of types 5 and 6; 0 otherwise.
int teamModeOf(int type);
// Opens the road of `type`; true when the tasks dialog closes afterwards.
bool go(int type);

}  // namespace TaskRoads
