// A fighter's kills and deaths in the running battle.
#pragma once

class QuorGameObjKillInfo {
public:
    int killcount = 0;
    int bekillcount = 0;
};
