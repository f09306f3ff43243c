// The peer's daily rewards: checking in, taking a seven-day award and redeeming gift codes.
// - A check-in for today's day of the "qv.rsp_mycheckin" script succeeds once while that day is open;
//   a second one, or one for another day, is refused with a tip.
// - A seven-day take for the current day of the "qv.rsp_myseven" script succeeds once while that day
//   is open: the calendar as it now stands is pushed first, then the successful answer; any other
//   take is refused with a tip.
// - Gift codes are those of data/gift_codes.txt: a known code is granted once with its items (gold
//   and diamonds go to the shared wallet, whose new balance is pushed first); a code listed with a
//   tip, a used code and an unknown one are refused, the tip pushed first as a common tip.
// - The level gift is the script of "qv.rsp_level_award" until a take of a takeable one (status 1)
//   grants it (gold and diamonds to the wallet, the balance pushed), answers true and offers the
//   level-5 gift, not yet takeable; any other take answers false.
// The calendars are read from their scripts at the first request and kept from then on.
#pragma once

#include "tests/peer/Peer.h"
#include "tests/peer/PeerWallet.h"

#include <map>
#include <memory>
#include <string>

namespace qvpeer {

void addRewardHandlers(std::map<std::string, PeerHandler>& handlers, std::shared_ptr<PeerWallet> wallet);

}  // namespace qvpeer
