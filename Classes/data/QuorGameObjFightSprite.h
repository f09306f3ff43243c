// A fighter's sprite state in the running battle: its values, skill cool-downs and the effect-over-time
// notices waiting for the battle to show them.
#pragma once

#include "data/QuorGameObjDotInfo.h"
#include "data/QuorGameObjSkillCD.h"

#include <memory>
#include <vector>

namespace qv {
class obj_fight_spirite;
}

class QuorGameObjFightSprite {
public:
    // Takes spiriteid, each value the message carries, and each cool-down (merged by skill id); appends
    // one effect-over-time record per `dots` entry.
    void merge(const qv::obj_fight_spirite& sprite);

    // The cool-down of `skillId`, or null.
    QuorGameObjSkillCD* getSkillCD(int skillId) const;
    // Appends a zeroed cool-down for `skillId` and returns it.
    QuorGameObjSkillCD* addSkillCD(int skillId);

    int spiriteid = 0;
    int blood = 0;
    int attact = 0;
    int defense = 0;
    int speed = 0;
    int view = 0;
    int bullet = 0;
    int buffs = 0;
    int status = 0;
    int ptx = 0;
    int pty = 0;
    int maxblood = 0;
    std::vector<std::unique_ptr<QuorGameObjSkillCD>> skillCDs;
    // Filled by every merge; the battle reads it after each member update, then empties it.
    std::vector<std::unique_ptr<QuorGameObjDotInfo>> dots;
};
