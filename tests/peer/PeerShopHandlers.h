// The peer's shop and top-up orders.
//
// Purchases: the balance, the shop list, the items and sprites held and the sprite articles are those
// of the scripts of "qv.rsp_presence_hall", "qv.rsp_shop", "qv.rsp_my_articles", "qv.rsp_my_spirite"
// and "qv.rsp_articles" when the first purchase arrives; the peer keeps them from then on. A paid
// purchase pushes the profile's new balance (the wallet shared with the mails and gift codes) and the article (or
// sprite) now held before it answers with result 0; an unknown item (2), a currency the item is not sold for (3), a
// quantity outside 1 to 99 (4), a sprite already held (5) and too little money (1) are refused.
//
// Orders: an order for an offer of the "qv.rsp_charge_list" script at its price is accepted with the
// order id "order-<n>" and the ext "peer"; any other is refused with a tip.
#pragma once

#include "tests/peer/Peer.h"
#include "tests/peer/PeerWallet.h"

#include <map>
#include <memory>
#include <string>

namespace qvpeer {

void addShopHandlers(std::map<std::string, PeerHandler>& handlers, std::shared_ptr<PeerWallet> wallet);

}  // namespace qvpeer
