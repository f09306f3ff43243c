// Mail records merged from the server's entries.
#include "data/QuorGameObjMail.h"

#include "msg_mail.pb.h"

// Overlays the mail's texts and numbers on the record but rebuilds its attachments from the entry.
void QuorGameObjMail::apply(const qv::obj_mail& entry)
{
    index = entry.index();
    opt = entry.opt();
    if (entry.has_fromuid()) fromuid = entry.fromuid();
    if (entry.has_fromnick()) fromnick = entry.fromnick();
    if (entry.has_time()) time = entry.time();
    if (entry.has_title()) title = entry.title();
    if (entry.has_context()) context = entry.context();
    // Cleared first, so applying the same mail twice does not double its attachments.
    clearItems();
    for (const qv::obj_itemcnt& item : entry.items()) appendItem(item);
}
