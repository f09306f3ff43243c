// A fighter's cool-down state of one skill in the running battle.
#pragma once

class QuorGameObjSkillCD {
public:
    int skillid = 0;
    int cdstate = 0;
    int cd = 0;  // milliseconds
};
