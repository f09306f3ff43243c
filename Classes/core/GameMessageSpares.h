// Parsed messages kept for reuse, one per wire id: a later frame of the same type is parsed into the
// message the last one used, so a steady stream of pushes allocates nothing once each type has been
// seen. Consumer's (main) thread only.
#pragma once

#include "proto/QuorProtoMgr.h"

#include <cstddef>

namespace google {
namespace protobuf {
class MessageLite;
}
}  // namespace google

class GameMessageSpares {
public:
    // A message whose payload was larger is deleted rather than kept: a large reply (a reference
    // table) arrives rarely, and keeping it would hold its memory for the whole run.
    static constexpr size_t kMaxKeptPayload = 4096;

    GameMessageSpares() = default;
    ~GameMessageSpares();
    GameMessageSpares(const GameMessageSpares&) = delete;
    GameMessageSpares& operator=(const GameMessageSpares&) = delete;

    // The kept message of wire id `id` (the caller owns it now), or null.
    google::protobuf::MessageLite* take(int id);
    // Keeps `msg` (owned) for id `id` when the slot is free and `payloadBytes` is small; else deletes it.
    void give(int id, google::protobuf::MessageLite* msg, size_t payloadBytes);

private:
    google::protobuf::MessageLite* m_byId[QuorProtoMgr::kProtoCount] = {};
};
