// The peer's built-in request handlers. A request without a handler of its own is answered by the
// scripted reply of the same name with "req_" turned into "rsp_", when the data folder has one, and
// else refused (PeerRefusal.h); add a handler here only where the answer needs more than its script.
#pragma once

#include "tests/peer/Peer.h"

#include <map>
#include <string>

namespace qvpeer {

// Adds the built-in handlers to `handlers`.
void addBuiltInHandlers(std::map<std::string, PeerHandler>& handlers);
// A handler that answers with the script of `replyType`.
PeerHandler answerWith(const std::string& replyType);
// The reply type a request without a handler of its own is answered with ("qv.req_hall" gives
// "qv.rsp_hall"); empty for names that are not requests.
std::string defaultReplyType(const std::string& requestType);

}  // namespace qvpeer
