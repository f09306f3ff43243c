// The local player's own fighter: a fighter that also drives the camera.
#pragma once

#include "fight/FightMember.h"

class FightPlayer : public FightMember {
public:
    // Null when the record is missing or its sprite has no row.
    static FightPlayer* create(QuorGameObjFightUser* record);
    using FightMember::init;
    bool init(QuorGameObjFightUser* record) { return FightMember::init(record, false); }
};
