// The peer's daily tasks: a claim of a finished task or of an earned activity chest marks it taken
// and answers with result true and the record's new status; a claim of anything else (unknown, not
// finished, already taken) answers with result false. Tasks, chests and the activity value are
// those of the script of "qv.rsp_my_task" when the first claim arrives; the peer keeps them from then
// on.
#pragma once

#include "tests/peer/Peer.h"

#include <map>
#include <string>

namespace qvpeer {

// Adds the two claim handlers to `handlers`.
void addTaskHandlers(std::map<std::string, PeerHandler>& handlers);

}  // namespace qvpeer
