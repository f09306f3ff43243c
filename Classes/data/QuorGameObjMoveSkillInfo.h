// How a movement skill plays: its effects, timings, reach and sounds.
#pragma once

#include <string>

class QuorGameObjMoveSkillInfo {
public:
    int skillid = 0;
    std::string qseffect;
    int qseffecttime = 0;
    std::string endeffect;
    int endeffecttime = 0;
    int action = 0;
    std::string actioneffect;
    int actiontime = 0;
    int maxmove = 0;
    int cancroce = 0;
    int qscreateeffid = 0;
    int actionceateeffid = 0;
    int endcreateeffid = 0;
    std::string qsmusic;
    std::string movemusic;
    std::string endmusic;
};
