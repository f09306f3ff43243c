// One skill effect: what a skill shows and does in flight and where it lands.
#pragma once

#include "data/GameRecordList.h"
#include "data/QuorGameObjEffectType.h"

#include <string>

namespace qv {
class obj_effect_type;
}

class QuorGameObjSkillEffect {
public:
    virtual ~QuorGameObjSkillEffect() = default;

    // Updates the entry of the message's effecttype (appending a zeroed one when there is none) with
    // the fields the message has.
    void appendEffectType(const qv::obj_effect_type& message);

    int effectid = 0;
    std::string showfile;
    std::string desc;
    int isfollow = 0;
    int ballistic = 0;
    int spreadangle = 0;
    int distance = 0;
    int speed = 0;
    int lasttime = 0;
    int bumptype = 0;
    int towho = 0;
    int long_ = 0;
    int wide = 0;
    int rangetype = 0;
    int count = 0;
    int collisoneffectid = 0;
    int overeffectid = 0;
    GameRecordList<QuorGameObjEffectType> effecttypes;  // owned
    int selfdestroy = 0;
    int anchor = 0;
    int rotatespeed = 0;
    std::string sound;
    float scale = 1.0f;  // travels and is stored in ten-thousandths
};
