// One buff of "localdata.db": the effect the battle shows on a fighter carrying the buff bit.
#pragma once

#include <string>

class QuorGameLocalObjBuff {
public:
    int buffid = 0;  // a buff bit
    std::string file;
    int positiontype = 0;  // where on the fighter the effect sits
    std::string sound;
};
