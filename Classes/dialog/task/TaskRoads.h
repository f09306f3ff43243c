// Where a task's go button takes the player, by the task's type: the screen where the task is done,
// opened through the lobby's own button table, so that a go button and the lobby button it stands
// for open the same screen the same way.
#pragma once

namespace TaskRoads {

// The lobby button whose screen task type `type` leads to (friends, share, team rooms 51 and 61,
// shop, world chat, star upgrades); 0 for a type with no screen.
int buttonOf(int type);
// Types with a destination outside this version (4, 7, 8, 9): a toast instead.
bool isNotHere(int type);
// Opens the road of `type`; true when the tasks dialog closes afterwards.
bool go(int type);

}  // namespace TaskRoads
