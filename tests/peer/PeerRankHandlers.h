// The peer's per-sprite rankings: a mastery ranking request is answered with
// "data/sprite_mastery_rank.txt" (with the player's own row), a star ranking request with
// "data/sprite_star_rank.txt" (without). They are handlers rather than plain scripts, so that a test
// can take them away and see the request refused.
#pragma once

#include "tests/peer/Peer.h"

#include <map>
#include <string>

namespace qvpeer {

// Adds the two ranking handlers to `handlers`.
void addRankHandlers(std::map<std::string, PeerHandler>& handlers);

}  // namespace qvpeer
