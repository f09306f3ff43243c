// One configuration pair of the hall (an obj_conf).
#pragma once

#include <string>

struct QuorGameObjConf {
    std::string name;
    std::string value;
};
