// Check-in days and their awards.
#include "data/QuorGameObjCheckinItem.h"

#include "obj_itemcnt.pb.h"

// The count is set, not added: entries of 5 and then 3 for one item leave 3.
void QuorGameObjCheckinItem::appendItem(const qv::obj_itemcnt& entry)
{
    QuorGameObjItem* item = items.findLast(entry.itemid());
    if (!item) item = items.append(entry.itemid(), 0);
    item->setCount(entry.itemcount());
    item->setId(entry.itemid());
}
