// The go buttons' destinations.
#include "dialog/task/TaskRoads.h"

#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "scene/SceneUtil.h"

namespace TaskRoads {

namespace {

struct TaskRoad {
    int type;
    int button;
};

constexpr TaskRoad kRoads[] = {
    {2, BTN_FRIEND}, {3, BTN_SHARE},       {5, BTN_TEAM_51}, {6, BTN_TEAM_61},
    {10, BTN_SHOP},  {11, BTN_CHAT_STRIP}, {12, BTN_UPSTAR},
};

}  // namespace

int buttonOf(int type)
{
    for (const TaskRoad& road : kRoads)
        if (road.type == type) return road.button;
    return 0;
}

bool isNotHere(int type)
{
    return type == 4 || type == 7 || type == 8 || type == 9;
}

bool go(int type)
{
    if (isNotHere(type)) {
        SceneUtil::toast(SceneUtil::str(TEXT_TASK_NO_ROAD));
        return false;
    }
    const int button = buttonOf(type);
    if (button == 0) return false;
    // A team mode the player cannot enter shows canEnterMode's own tip; the tasks close all the same.
    LobbyScreenTable::open(button);
    return true;
}

}  // namespace TaskRoads
