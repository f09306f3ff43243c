// One game server offered by the login reply (an obj_enterserver).
#pragma once

#include <string>

struct QuorGameObjEnterServer {
    int entersrvid = 0;
    std::string enterip;
    int enterport = 0;
    std::string servername;  // empty when the reply names none
};
