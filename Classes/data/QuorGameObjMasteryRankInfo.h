// One row of a sprite's mastery ranking, and one row of its star ranking, as the mastery and star
// rankings pop-up keeps them.
#pragma once

#include <string>

namespace qv {
class obj_spirite_rank_info;
class obj_star_rank_info;
}  // namespace qv

struct QuorGameObjMasteryRankInfo {
    // Resets every field, then copies the rank and each field the entry carries.
    void refresh(const qv::obj_spirite_rank_info& entry);

    int rank = 0;  // 0: first place
    int spiriteid = 0;
    int userid = 0;
    std::string name;
    int grade = 0;
    int star = 0;
    int mastery = 0;
};

struct QuorGameObjStarRankInfo {
    // Resets every field, then copies the rank and each field the entry carries.
    void refresh(const qv::obj_star_rank_info& entry);

    int rank = 0;  // 0: first place
    int spiriteid = 0;
    int userid = 0;
    std::string name;
    int mastery = 0;
    int star = 0;
};
