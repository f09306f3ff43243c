// What a gift skill does for one colour kind.
#pragma once

class QuorGameObjToColor {
public:
    virtual ~QuorGameObjToColor() = default;

    int tocolortype = 0;
    int color = 0;
    int effecttype = 0;
    int valuetype1 = 0;
    int value = 0;
    int rate = 0;
};
