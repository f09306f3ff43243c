// The answer a server gives a request it refuses, for requests the peer has no script for, so that
// the client's waiting overlay and callbacks see an ordinary refusal instead of silence.
#pragma once

#include "tests/peer/PeerSchema.h"

#include <memory>
#include <string>

namespace qvpeer {

// The tip a refusal carries.
extern const char* const kRefusalTip;

// The refusal of a request answered by `replyType`:
// - a reply with an outcome ("result" or "res") says failure (false, 1, or an obj_result of 1 with the
//   tip), carries the tip in its own "tip" field when it has one, and its required fields hold their
//   defaults, the player's id ("userid", "uid") taken from `userId`;
// - a reply without an outcome whose required fields are plain values is sent empty (an empty list);
// - any other reply (one that must carry a record, such as a chat line) is not made up: the refusal
//   is the common tip "qv.rsp_commtip".
// Null with `error` when `replyType` names no type.
std::unique_ptr<google::protobuf::Message> buildRefusal(const PeerSchema& schema, const std::string& replyType,
                                                        int userId, std::string* error);

}  // namespace qvpeer
