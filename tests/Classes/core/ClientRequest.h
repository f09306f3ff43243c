// Reading the client's requests at a loopback peer: one frame, its type name, cipher mode and
// payload deciphered under the session key.
#pragma once

#include "core/GameDes.h"
#include "core/GameFrame.h"
#include "proto/QuorProtoMgr.h"

#include <cstdint>
#include <string>

#include "Classes/net/LoopbackPeer.h"

namespace coretest {

struct ClientRequest {
    bool received = false;  // a whole header came in time
    std::string typeName;   // "" for an id without a prototype
    int cipherMode = 0;
    std::string payload;
};

inline ClientRequest readClientRequest(nettest::LoopbackPeer& peer, const char* sessionKey, int timeoutMs)
{
    ClientRequest out;
    std::string header = peer.receive(GameFrame::kHeaderSize, timeoutMs);
    if (header.size() != static_cast<size_t>(GameFrame::kHeaderSize)) return out;
    out.received = true;
    const uint32_t total = GameFrame::read32(header.data());
    std::string body = peer.receive(total - GameFrame::kHeaderSize, timeoutMs);
    const char* name = QuorProtoMgr::getProtoName(GameFrame::read16(header.data() + GameFrame::kMessageId));
    out.typeName = name ? name : "";
    out.cipherMode = header[GameFrame::kCipherMode];
    const int length = GameFrame::read16(header.data() + GameFrame::kPayloadLength);
    std::string plain(body.size(), '\0');
    if (!body.empty())
        GameDes::DesDecrypt(body.data(), static_cast<int>(body.size()), sessionKey, &plain[0],
                            static_cast<int>(plain.size()));
    out.payload = plain.substr(0, static_cast<size_t>(length));
    return out;
}

}  // namespace coretest
