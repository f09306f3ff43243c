// One avatar (head picture): of the avatar table, or one the player owns.
#pragma once

#include <string>

class QuorGameObjHead {
public:
    int headid = 0;
    std::string file;
};
