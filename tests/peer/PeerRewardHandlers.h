// The peer's daily rewards: checking in, taking a seven-day award and redeeming gift codes.
// - A check-in for today's day of the "qv.rsp_mycheckin" script succeeds once while that day is open;
//   a second one, or one for another day, is refused with a tip.
// - A seven-day take for the current day of the "qv.rsp_myseven" script succeeds once while that day
//   is open: the calendar as it now stands is pushed first, then the successful answer; any other
//   take is refused with a tip.
// - Gift codes are those of data/gift_codes.txt: a known code is granted once with its items; a used
//   or unknown code is refused.
// The calendars are read from their scripts at the first request and kept from then on.
#pragma once

#include "tests/peer/Peer.h"

#include <map>
#include <string>

namespace qvpeer {

void addRewardHandlers(std::map<std::string, PeerHandler>& handlers);

}  // namespace qvpeer
