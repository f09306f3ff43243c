// One playable character (sprite) of the sprite table: what the battle and the sprite screens read.
#pragma once

#include <string>

class QuorGameObjSprite {
public:
    virtual ~QuorGameObjSprite() = default;

    int id = 0;
    std::string name;
    std::string desc;
    int color = 0;
    int initstar = 0;
    int view = 0;
    int speed = 0;
    int volume = 0;
    int initattack = 0;
    int initdefense = 0;
    int initblood = 0;
    int initmaxblood = 0;
    int runblood = 0;
    int activeskill1 = 0;
    int activeskill2 = 0;
    int giftskill = 0;
    int colortype = 0;
    int initbulletcnt = 0;
    int maxbulletcnt = 0;
    int addbullettime = 0;
    int addbulletcnt = 0;
    int skin = 0;
    int spritetype = 32;
    bool isopen = false;
    int wuxing = 0;
    std::string sound;
    int activeskill3 = 0;
    float scale = 1.0f;  // travels and is stored in ten-thousandths
};
