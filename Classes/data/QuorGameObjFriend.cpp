// Friend records merged from the server's entries.
#include "data/QuorGameObjFriend.h"

#include "msg_friend.pb.h"

// Overlays a server entry on the record, leaving lastOpt alone; sendgold and online are reduced to
// bools, so a non-zero number of either kind counts as true.
void QuorGameObjFriend::merge(const qv::obj_friend& entry)
{
    userid = entry.userid();
    if (entry.has_relation()) relation = entry.relation();
    if (entry.has_nick()) nick = entry.nick();
    if (entry.has_iconid()) iconid = entry.iconid();
    if (entry.has_grade()) grade = entry.grade();
    if (entry.has_sendgold()) sendgold = entry.sendgold() != 0;
    if (entry.has_online()) online = entry.online() != 0;
}
