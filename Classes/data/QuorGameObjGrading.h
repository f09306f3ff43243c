// One step of the grade ladder: its name, badge and box picture.
#pragma once

#include <string>

class QuorGameObjGrading {
public:
    int grade = 0;
    std::string name;
    int type = 0;
    int star = 0;
    std::string icon;
    std::string boximg;
};
