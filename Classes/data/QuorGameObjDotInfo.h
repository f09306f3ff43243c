// One effect-over-time notice of a fighter (start, refresh or end), read and then dropped by the battle.
#pragma once

class QuorGameObjDotInfo {
public:
    int dotid = 0;
    int type = 0;
    int opt = 0;  // 0 ends the effect
    int endtime = 0;
    int pertime = 0;
    int per = 0;
};
