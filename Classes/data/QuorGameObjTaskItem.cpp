// Task records merged from the server's entries.
#include "data/QuorGameObjTaskItem.h"

#include "msg_task.pb.h"

// Overlays a server entry on the task, so a progress update can carry little more than taskid and
// docount. Awards follow a different rule: a non-empty list replaces the held one as a whole.
void QuorGameObjTaskItem::merge(const qv::obj_task_item& entry)
{
    taskid = entry.taskid();
    if (entry.has_name()) name = entry.name();
    if (entry.has_desc()) desc = entry.desc();
    if (entry.has_needcount()) needcount = entry.needcount();
    if (entry.has_docount()) docount = entry.docount();
    if (entry.has_status()) status = entry.status();
    if (entry.has_icon()) icon = entry.icon();
    if (entry.has_type()) type = entry.type();
    if (entry.award_size() > 0) {
        // Cleared so that items the new list no longer names disappear.
        clearAward();
        for (const qv::obj_itemcnt& item : entry.award()) appendAward(item);
    }
}

void QuorGameObjTaskItem::appendAward(const qv::obj_itemcnt& entry)
{
    QuorGameObjItem* item = award.findFirst(entry.itemid());
    if (!item) item = award.append(entry.itemid(), entry.itemcount());
    // For an id listed twice the later count wins; the counts are not summed.
    item->setCount(entry.itemcount());
}
