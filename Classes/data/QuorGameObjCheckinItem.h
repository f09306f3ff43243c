// One day of the check-in calendar with that day's award items.
#pragma once

#include "data/QuorGameObjItemList.h"

namespace qv {
class obj_itemcnt;
}

struct QuorGameObjCheckinItem {
    QuorGameObjCheckinItem(int day, int vip) : dayindex(day), viplv(vip) {}

    // Merges one award: the last held item with that id (or a new one) takes the entry's count.
    void appendItem(const qv::obj_itemcnt& entry);

    int dayindex;  // the key
    int viplv;     // as first received
    QuorGameObjItemList items;
};
