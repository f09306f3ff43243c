// One gift skill of the skill table, with its per-colour effects.
#pragma once

#include "data/GameRecordList.h"
#include "data/QuorGameObjToColor.h"

#include <string>

namespace qv {
class obj_to_color;
}

class QuorGameObjGiftSkill {
public:
    virtual ~QuorGameObjGiftSkill() = default;

    // Updates the entry of the message's tocolortype (appending a zeroed one when there is none)
    // with the fields the message has.
    void appendToColor(const qv::obj_to_color& message);

    int skillid = 0;
    std::string skillname;
    std::string skilldesc;
    GameRecordList<QuorGameObjToColor> tocolor;  // owned
};
