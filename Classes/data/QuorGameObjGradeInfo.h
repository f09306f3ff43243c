// One player's place in a grade ranking.
#pragma once

#include <string>

namespace qv {
class obj_grade_info;
}

struct QuorGameObjGradeInfo {
    // Resets every field, then copies rank and each field `info` carries.
    void refresh(const qv::obj_grade_info& info);

    int rank = 0;  // 0-based place: the key
    int userid = 0;
    std::string name;
    int icon = 0;
    int grade = 0;
    int star = 0;
};
