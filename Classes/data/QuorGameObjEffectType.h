// One effect kind a skill effect applies where it lands.
#pragma once

class QuorGameObjEffectType {
public:
    virtual ~QuorGameObjEffectType() = default;

    int effecttype = 0;
    int showtime = 0;
    int long_ = 0;
    int wide = 0;
    int towho = 0;
    int range = 0;
    int rate = 0;
    int valuetype = 0;
    int value = 0;
};
