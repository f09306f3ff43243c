// The loopback peer's one balance of gold and diamonds.
#include "tests/peer/PeerWallet.h"

#include "tests/peer/PeerFields.h"

#include <google/protobuf/text_format.h>

#include <string>
#include <utility>

namespace qvpeer {

void PeerWallet::load(PeerExchange& exchange)
{
    if (m_loaded) return;
    // Set before the script is read: later calls return at once and cannot overwrite balances that
    // were changed since, even when the script was missing.
    m_loaded = true;
    if (!exchange.reply("qv.rsp_presence_hall")) return;
    // The script is taken back out of the answer, so reading the balance does not send the hall
    // message to the client.
    std::unique_ptr<google::protobuf::Message> hall = std::move(exchange.answer().back());
    exchange.answer().pop_back();
    m_userId = fieldInt(*hall, "user.userid");
    m_gold = fieldInt(*hall, "user.gold");
    m_money = fieldInt(*hall, "user.money");
}

bool PeerWallet::credit(int article, long long count)
{
    if (article != GOLD && article != DIAMONDS) return false;
    // balance() returns a reference, so this changes the stored amount; no push follows until
    // pushBalance() is called.
    balance(article == DIAMONDS) += count;
    return true;
}

void PeerWallet::pushBalance(PeerExchange& exchange) const
{
    google::protobuf::Message* user = exchange.add("qv.obj_user");
    if (!user) return;
    google::protobuf::TextFormat::ParseFromString("userid: " + std::to_string(m_userId) + " gold: " +
                                                      std::to_string(m_gold) + " money: " + std::to_string(m_money),
                                                  user);
}

}  // namespace qvpeer
