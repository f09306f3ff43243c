// One article the player owns, with its count.
#pragma once

class QuorGameObjMyArticle {
public:
    int index = 0;
    int itemid = 0;
    int itemcount = 0;
};
