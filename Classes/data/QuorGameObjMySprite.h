// A sprite the player owns (or, in the lists of sprites to choose from, a free one: spriteid only).
#pragma once

class QuorGameObjMySprite {
public:
    virtual ~QuorGameObjMySprite() = default;

    int spriteid = 0;
    int star = 0;
    int skin = 0;
    int mastery = 0;
};
