// The peer's star upgrades: a request raises the sprite by one star when the player holds the stones
// the next star costs, and pushes the owned sprites and items as they now stand before its answer, so
// a client rebuilding on the answer reads the new star. The starting stars, costs and stones are
// those of the scripts of "qv.rsp_my_spirite", "qv.rsp_upstar_conf" and "qv.rsp_my_articles" when the
// first upgrade arrives; the peer keeps them from then on.
#pragma once

#include "tests/peer/Peer.h"

#include <map>
#include <string>

namespace qvpeer {

// The star-up stone, the article every star costs.
constexpr int kStarStone = 840001;

// Adds the star upgrade handler to `handlers`.
void addUpstarHandlers(std::map<std::string, PeerHandler>& handlers);

}  // namespace qvpeer
