// Chest records merged from the server's entries.
#include "data/QuorGameObjTaskActiveItem.h"

#include "msg_task.pb.h"

// Overlays a server entry on the chest and, through appendAward, rebuilds its award list with one
// item per id.
void QuorGameObjTaskActiveItem::merge(const qv::obj_task_active_item& entry)
{
    activeid = entry.activeid();
    actvalue = entry.actvalue();
    if (entry.has_name()) name = entry.name();
    if (entry.has_desc()) desc = entry.desc();
    if (entry.has_status()) status = entry.status();
    if (entry.has_icon()) icon = entry.icon();
    // An entry without awards is taken as not mentioning them, so a status-only update keeps the
    // list.
    if (entry.award_size() > 0) {
        clearAward();
        for (const qv::obj_itemcnt& item : entry.award()) appendAward(item);
    }
}

void QuorGameObjTaskActiveItem::appendAward(const qv::obj_itemcnt& entry)
{
    QuorGameObjItem* item = award.findFirst(entry.itemid());
    if (!item) item = award.append(entry.itemid(), entry.itemcount());
    // Replaces the count, never adds: items {7, 2} then {7, 5} leave 5 of item 7.
    item->setCount(entry.itemcount());
}
