// One line of the live ranking during a battle, keyed by (rankindex, type).
#pragma once

#include <string>

class QuorGameObjFightRank {
public:
    virtual ~QuorGameObjFightRank() = default;

    int rankindex = 0;
    int userid = 0;
    std::string name;
    int score = 0;
    int type = 0;
};
