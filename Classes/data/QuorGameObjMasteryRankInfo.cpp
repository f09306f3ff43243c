// The rows of the per-sprite rankings.
#include "data/QuorGameObjMasteryRankInfo.h"

#include "msg_rank.pb.h"

// Both row types refresh alike: the record is reset to its defaults, then rank and the fields
// present are copied. A row object can therefore be reused for another player without keeping the
// old name or scores.
void QuorGameObjMasteryRankInfo::refresh(const qv::obj_spirite_rank_info& entry)
{
    *this = QuorGameObjMasteryRankInfo();
    rank = entry.rank();
    if (entry.has_spiriteid()) spiriteid = entry.spiriteid();
    if (entry.has_userid()) userid = entry.userid();
    if (entry.has_name()) name = entry.name();
    if (entry.has_grade()) grade = entry.grade();
    if (entry.has_star()) star = entry.star();
    if (entry.has_mastery()) mastery = entry.mastery();
}

// Same scheme as the mastery row, but this message type supplies no grade.
void QuorGameObjStarRankInfo::refresh(const qv::obj_star_rank_info& entry)
{
    *this = QuorGameObjStarRankInfo();
    rank = entry.rank();
    if (entry.has_spiriteid()) spiriteid = entry.spiriteid();
    if (entry.has_userid()) userid = entry.userid();
    if (entry.has_name()) name = entry.name();
    if (entry.has_mastery()) mastery = entry.mastery();
    if (entry.has_star()) star = entry.star();
}
