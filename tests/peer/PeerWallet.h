// The player's gold and diamonds on the loopback peer, one balance for every handler that spends or
// grants them (shop purchases, mail attachments, gift codes), so that each push of the profile tells
// the balance the others left.
#pragma once

#include "tests/peer/Peer.h"

#include <memory>

namespace qvpeer {

class PeerWallet {
public:
    static constexpr int GOLD = 800001;
    static constexpr int DIAMONDS = 800002;

    // Reads the balance and the user id from the "qv.rsp_presence_hall" script at the first use.
    void load(PeerExchange& exchange);
    long long userId() const { return m_userId; }
    // The balance of `diamonds` or gold.
    long long& balance(bool diamonds) { return diamonds ? m_money : m_gold; }
    // Adds `count` of `article` when it is gold or diamonds; false, and nothing changed, for others.
    bool credit(int article, long long count);
    // Appends the profile push (`qv.obj_user`) with both balances to the answer.
    void pushBalance(PeerExchange& exchange) const;

private:
    bool m_loaded = false;
    long long m_userId = 0;
    long long m_gold = 0;
    long long m_money = 0;
};

}  // namespace qvpeer
