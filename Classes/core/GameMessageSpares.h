// Parsed messages kept for reuse, one per wire id: a later frame of the same type is parsed into the
// message the last one used, so a steady stream of pushes (or of large table replies) allocates nothing
// once each type has been seen. Consumer's (main) thread only.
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
    // The most payload bytes the kept messages may stand for together: a large reply is kept like a
    // small one while it fits, so a stream of them is parsed into one message, and the memory held
    // for the whole run stays bounded however many types have been seen.
    static constexpr size_t kKeptBudget = 512 * 1024;

    GameMessageSpares() = default;
    ~GameMessageSpares();
    GameMessageSpares(const GameMessageSpares&) = delete;
    GameMessageSpares& operator=(const GameMessageSpares&) = delete;

    // The kept message of wire id `id` (the caller owns it now), or null.
    google::protobuf::MessageLite* take(int id);
    // Keeps `msg` (owned), last filled from `payloadBytes` bytes, for id `id` when the slot is free and
    // the budget has room; else deletes it.
    void give(int id, google::protobuf::MessageLite* msg, size_t payloadBytes);
    // Payload bytes the kept messages stand for.
    size_t keptBytes() const { return m_keptBytes; }

private:
    google::protobuf::MessageLite* m_byId[QuorProtoMgr::kProtoCount] = {};
    size_t m_bytesById[QuorProtoMgr::kProtoCount] = {};
    size_t m_keptBytes = 0;
};
