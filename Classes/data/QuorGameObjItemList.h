// An owned, ordered list of item records (awards, attachments), with the lookups the records need.
#pragma once

#include "data/QuorGameObjItem.h"

#include <memory>
#include <vector>

namespace qv {
class obj_itemcnt;
}

class QuorGameObjItemList {
public:
    int size() const { return static_cast<int>(m_items.size()); }
    // The item at `index`, or null when `index` is negative or not below size().
    QuorGameObjItem* at(int index) const;
    // The first or the last item with that id, or null.
    QuorGameObjItem* findFirst(int itemId) const;
    QuorGameObjItem* findLast(int itemId) const;
    // Appends a new item with that id and count; returns it.
    QuorGameObjItem* append(int itemId, int count);
    // Appends {itemid, itemcount} of `entry`.
    QuorGameObjItem* append(const qv::obj_itemcnt& entry);
    // Deletes every item.
    void clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<QuorGameObjItem>> m_items;
};
