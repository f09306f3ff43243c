// Mailboxes for the mail screens' tests: mails given to the mailbox as the server's mailbox reply
// gives them, and the texts of table 0 as "text <id>".
#pragma once

#include "core/CommStr.h"
#include "data/PlayerMailManager.h"
#include "engine/platform/FileUtils.h"
#include "msg_mail.pb.h"

#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace mailseed {

struct Mail {
    int index;
    int fromuid;
    std::string title;
    std::string context;
    std::vector<std::pair<int, int>> items;  // (article, count)
    std::string fromnick = "Rival";
};

inline qv::obj_mail toEntry(const Mail& mail, int opt = 0)
{
    qv::obj_mail entry;
    entry.set_index(mail.index);
    entry.set_opt(opt);
    entry.set_fromuid(mail.fromuid);
    entry.set_fromnick(mail.fromnick);
    entry.set_title(mail.title);
    entry.set_context(mail.context);
    for (const auto& item : mail.items) {
        qv::obj_itemcnt* it = entry.add_items();
        it->set_itemid(item.first);
        it->set_itemcount(item.second);
    }
    return entry;
}

inline void mailbox(const std::vector<Mail>& mails)
{
    qv::rsp_mail box;
    box.set_userid(10001);
    for (const Mail& mail : mails) *box.add_mails() = toEntry(mail);
    PlayerMailManager::getInstance()->onRspMail(box);
}

// Writes table 0 as "text <id>" into `root` and reloads the tables.
inline void texts(const std::string& root)
{
    engine::FileUtils::getInstance()->createDirectory(root + "/chs/str");
    std::ofstream table(root + "/chs/str/comm_str.txt");
    for (int i = 0; i < 420; ++i) table << i << ":text " << i << ";";
    table.close();
    CommStr::removeCommStr();
}

}  // namespace mailseed
