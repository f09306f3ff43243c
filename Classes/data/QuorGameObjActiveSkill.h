// One active skill of the skill table.
#pragma once

#include "data/QuorGameObjAppearType.h"

#include <memory>
#include <string>

namespace qv {
class obj_effect_appear_type;
}

class QuorGameObjActiveSkill {
public:
    // Replaces the aim record with one made from `appear`: type always, the other three when given.
    void setAppearType(const qv::obj_effect_appear_type& appear);

    int skillid = 0;
    std::string skillname;
    std::string skilldesc;
    int cdtype = 0;
    int cd = 0;
    int continuetime = 0;
    int action = 0;
    int actionattr = 0;
    int casttype = 0;
    int effectid = 0;
    int consumebullet = 0;
    std::unique_ptr<QuorGameObjAppearType> appear;  // null until set
    int skilltype = 0;
    int thirdskillid = 0;
    int rang = 0;
    int indicate = 0;
};
