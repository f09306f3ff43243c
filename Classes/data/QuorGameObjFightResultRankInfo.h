// One line of a battle's final ranking.
#pragma once

#include <string>

class QuorGameObjFightResultRankInfo {
public:
    virtual ~QuorGameObjFightResultRankInfo() = default;

    int rankindex = 0;
    int userid = 0;
    std::string name;
    int iconid = 0;
    int score = 0;
    int killcount = 0;
    int deathcount = 0;
    int grading = 0;
    int spiriteid = 0;
    int star = 0;
};
