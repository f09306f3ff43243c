// One game mode offered by the hall (an obj_model): its map, players, team size, play time, fog and
// the player level it requires.
#pragma once

#include <string>

namespace qv {
class obj_model;
}

class QuorGameObjModel {
public:
    virtual ~QuorGameObjModel() = default;

    // Sets modelid, then copies every field `model` carries; absent fields keep their values.
    void freshData(const qv::obj_model& model);

    int modelid = 0;
    int seq = 0;
    std::string name;
    std::string desc;
    std::string icon;
    int status = 0;  // 1: open
    int mapid = 0;
    int maxplayer = 0;
    int teammember = 0;  // players per team
    int playtime = 0;
    bool hasfog = true;
    int gradeid = 0;  // the profile level the mode requires
};
