// The peer's matching road: a match request is answered and found at once, entering the room gives
// the scripted seats, and a final sprite pick starts the battle. Replies come from the scripts, with
// the ids the requests carry copied in.
#pragma once

#include "tests/peer/Peer.h"

#include <map>
#include <string>

namespace qvpeer {

// Adds the matching handlers to `handlers`.
void addMatchHandlers(std::map<std::string, PeerHandler>& handlers);

}  // namespace qvpeer
