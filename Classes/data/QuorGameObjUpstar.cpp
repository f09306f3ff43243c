// A star level's cost list.
#include "data/QuorGameObjUpstar.h"

#include "obj_itemcnt.pb.h"

// Merges one cost into the level's list by id: a second entry for item 3 replaces its count and
// keeps its position.
void QuorGameObjUpstar::appendItem(const qv::obj_itemcnt& entry)
{
    QuorGameObjItem* item = getItemById(entry.itemid());
    if (!item) item = items.emplace();
    item->setId(entry.itemid());
    item->setCount(entry.itemcount());
}

QuorGameObjItem* QuorGameObjUpstar::getItemById(int id) const
{
    return items.find([id](const QuorGameObjItem& item) { return item.getId() == id; });
}
