// One star level of one sprite: what raising it costs and the attribute gain it brings.
#pragma once

#include "data/GameRecordList.h"
#include "data/QuorGameObjItem.h"

namespace qv {
class obj_itemcnt;
}

class QuorGameObjUpstar {
public:
    virtual ~QuorGameObjUpstar() = default;

    // Sets the count of the cost item with the entry's id, appending the item when it is not listed;
    // items are merged, never removed.
    void appendItem(const qv::obj_itemcnt& entry);
    // The first cost item with that article id, or null.
    QuorGameObjItem* getItemById(int id) const;

    int spriteid = 0;
    int starlevel = 0;
    GameRecordList<QuorGameObjItem> items;  // the costs, owned
    int span = 0;                           // the attribute raised
    int value = 0;
    int valuetype = 0;  // not 0: value is in hundredths of a percent
};
