// One login prize.
#pragma once

#include <string>

struct QuorGameObjLoginPrize {
    int index = 0;  // the key
    std::string name;
    std::string desc;
    std::string icon;
    bool isauto = false;
};
