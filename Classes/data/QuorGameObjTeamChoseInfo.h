// One seat of the matched game room and the sprite its player has chosen so far.
#pragma once

#include <string>

class QuorGameObjTeamChoseInfo {
public:
    int seatid = 0;
    int userid = 0;
    std::string name;
    // The room notice's sprite, later replaced by the players' choices; 0 before any.
    int spriteid = 0;
};
