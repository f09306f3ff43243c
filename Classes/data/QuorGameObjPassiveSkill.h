// One passive skill of the skill table.
#pragma once

#include <string>

class QuorGameObjPassiveSkill {
public:
    int skillid = 0;
    std::string skillname;
    std::string skilldesc;
    int effectid = 0;
};
