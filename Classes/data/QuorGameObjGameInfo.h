// The battle the player still belongs to, as the hall reports it (an obj_game_info).
#pragma once

struct QuorGameObjGameInfo {
    int appid = 0;  // the battle's game server
    int modelid = 0;
    int roomid = 0;
    int teamid = 0;
};
