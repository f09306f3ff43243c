// One mail of the player's mailbox, with its item attachments.
#pragma once

#include "data/QuorGameObjItemList.h"

#include <string>

namespace qv {
class obj_mail;
class obj_itemcnt;
}  // namespace qv

class QuorGameObjMail {
public:
    // Sets index and opt, copies the texts and numbers `entry` carries and replaces the attachments by
    // the entry's items (none when it lists none).
    void apply(const qv::obj_mail& entry);
    // Appends one attachment {itemid, itemcount}.
    void appendItem(const qv::obj_itemcnt& entry) { items.append(entry); }
    // Deletes every attachment.
    void clearItems() { items.clear(); }

    int index = 0;  // unique mail number: the list's key and sort key
    int opt = 0;
    int fromuid = 0;
    std::string fromnick;
    int time = 0;
    std::string title;
    std::string context;  // the body
    QuorGameObjItemList items;
};
