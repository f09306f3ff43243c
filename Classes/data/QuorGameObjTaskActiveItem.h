// One activity chest of the task panel's activity scale.
#pragma once

#include "data/QuorGameObjItemList.h"

#include <string>

namespace qv {
class obj_task_active_item;
class obj_itemcnt;
}  // namespace qv

struct QuorGameObjTaskActiveItem {
    // The zero entry: the start of the activity scale, kept by the task manager.
    static constexpr int kZeroEntryId = -1;

    // Copies activeid, actvalue and each field the entry carries; the award items are replaced only
    // when the entry lists at least one.
    void merge(const qv::obj_task_active_item& entry);
    void clearAward() { award.clear(); }
    // The first held item with that id (or a new one) takes the entry's count.
    void appendAward(const qv::obj_itemcnt& entry);

    int activeid = 0;  // the key
    int actvalue = 0;  // activity points the chest needs
    std::string name;
    std::string desc;
    QuorGameObjItemList award;
    // 0 not yet earned, 1 can be claimed, 2 claimed.
    int status = 0;
    std::string icon;
};
