// The drawing order the battle gives one effect file.
#pragma once

#include <string>

class QuorGameLocalObjEffectZorder {
public:
    std::string file;
    int zorder = 0;
};
