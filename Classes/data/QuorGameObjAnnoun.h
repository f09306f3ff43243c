// One notice of the login reply (an obj_announ).
#pragma once

#include <string>

struct QuorGameObjAnnoun {
    std::string title;
    std::string content;
    int begintime = 0;  // 0 when absent
    int endtime = 0;    // 0 when absent
};
