// The peer's mailbox, nickname and head changes. The mailbox starts as the script of "qv.rsp_mail",
// the items held as that of "qv.rsp_my_articles" and the owned heads as that of "qv.rsp_myhead", read
// when the first of these requests arrives; the peer keeps them from then on.
//
// - req_opt_mail: 1 deletes every mail, 2 one mail, 3 takes one mail's attachments, 4 those of every
//   mail. A take pushes the items held as they now stand (rsp_my_articles; gold and diamonds go to
//   the shared wallet and push the profile's new balance, obj_user), then answers with the
//   mails emptied of their attachments; deletions answer with the mails marked 1 or 2. An unknown mail
//   or a take without attachments answers with result 1 and a tip.
// - req_change_nick: needs a rename card (840002), spent by the change (pushed as rsp_my_articles);
//   answers result 0 with the name, kNickNoCard without a card, kNickTaken for a name in kTakenNames.
// - req_change_head: result 0 with the head id for an owned head, else result 1 and a tip.
#pragma once

#include "tests/peer/Peer.h"
#include "tests/peer/PeerWallet.h"

#include <map>
#include <memory>
#include <string>

namespace qvpeer {

constexpr int kRenameCard = 840002;
constexpr int kNickNoCard = 1;
constexpr int kNickTaken = 2;
// Names another player already has.
extern const char* const kTakenNames[2];

// Adds the mailbox, nickname and head handlers to `handlers`.
void addProfileHandlers(std::map<std::string, PeerHandler>& handlers, std::shared_ptr<PeerWallet> wallet);

}  // namespace qvpeer
