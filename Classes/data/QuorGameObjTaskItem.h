// One daily task.
#pragma once

#include "data/QuorGameObjItemList.h"

#include <string>

namespace qv {
class obj_task_item;
class obj_itemcnt;
}  // namespace qv

struct QuorGameObjTaskItem {
    // Copies taskid and each field the entry carries; the award items are replaced only when the
    // entry lists at least one.
    void merge(const qv::obj_task_item& entry);
    void clearAward() { award.clear(); }
    // The first held item with that id (or a new one) takes the entry's count.
    void appendAward(const qv::obj_itemcnt& entry);

    int taskid = 0;  // the key
    std::string name;
    std::string desc;
    int needcount = 0;
    int docount = 0;
    // 0 in progress, 1 award can be claimed, 2 claimed.
    int status = 0;
    QuorGameObjItemList award;
    std::string icon;
    int type = -1;
};
