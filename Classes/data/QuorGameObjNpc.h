// One NPC of the NPC table.
#pragma once

#include <string>

// Plain record of public values with no logic of its own; whoever creates it fills it in.
class QuorGameObjNpc {
public:
    virtual ~QuorGameObjNpc() = default;

    int id = 0;
    std::string name;
    std::string desc;
    int npctype = 0;
    int figure = 0;
    bool cancross = false;
    int volumetype = 0;
    // The underscore avoids the C++ keyword long.
    int long_ = 0;
    int wide = 0;
    int skilleffect = 0;
    int delaytime = 0;
};
