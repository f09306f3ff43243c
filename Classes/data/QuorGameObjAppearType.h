// How an active skill's aim indicator reaches out: its kind and reach (the skill's appear record).
#pragma once

class QuorGameObjAppearType {
public:
    int type = 0;    // 4: the reach grows while the button is held
    int perdis = 0;  // reach gained per second
    int mindis = 0;  // reach at the press
    int maxdis = 0;  // maximum reach
};
