// Ranking entries.
#include "data/QuorGameObjGradeInfo.h"

#include "msg_rank.pb.h"

// Starts from a default-constructed record, so a field missing from the message cannot show the
// value of the row held before.
void QuorGameObjGradeInfo::refresh(const qv::obj_grade_info& info)
{
    *this = QuorGameObjGradeInfo();
    rank = info.rank();
    if (info.has_userid()) userid = info.userid();
    if (info.has_name()) name = info.name();
    if (info.has_icon()) icon = info.icon();
    if (info.has_grade()) grade = info.grade();
    if (info.has_star()) star = info.star();
}
