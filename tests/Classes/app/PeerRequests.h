// What the loopback peer was asked, read field by field: for tests that check a request carried
// what the player typed or chose.
#pragma once

#include "tests/peer/Peer.h"
#include "tests/peer/PeerFields.h"

#include <string>

namespace peerrequests {

// The requests of `type` the peer received whose field `path` reads `value`.
inline size_t countWhere(const qvpeer::Peer& peer, const std::string& type, const std::string& path,
                         const std::string& value)
{
    size_t count = 0;
    for (const qvpeer::FrameRecord& f : peer.requests(type)) {
        std::string error;
        auto message = peer.schema().parse(f.typeName, f.payload, &error);
        if (message && qvpeer::fieldText(*message, path) == value) ++count;
    }
    return count;
}

}  // namespace peerrequests
