// A minimal framing for transport tests and benchmarks: a 4-byte little-endian total length, then the
// payload. Each frame yields one TextMsg.
#pragma once

#include "net/SocketBuffer.h"
#include "net/SocketMsg.h"
#include "net/SocketMsgDecoder.h"

#include <cstdint>
#include <string>

namespace nettest {

struct TextMsg : SocketMsg {
    explicit TextMsg(std::string t) : text(std::move(t)) {}
    std::string text;
};

inline std::string frame(const std::string& payload)
{
    const uint32_t total = static_cast<uint32_t>(payload.size() + 4);
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((total >> (8 * i)) & 0xFF));
    return out + payload;
}

class TestFrameDecoder : public SocketMsgDecoder {
public:
    // `limit` is both the largest frame accepted and the connection's buffer limit; `checkLength`
    // off makes the decoder wait for any announced length, leaving the bound to the transport.
    explicit TestFrameDecoder(int limit = kDefaultBufferLimit, bool checkLength = true)
        : m_limit(limit), m_checkLength(checkLength)
    {
    }

    int decode(SocketBuffer* buffer) override
    {
        if (buffer->length() < 4) return DECODE_NEED_MORE;
        const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer->data());
        const uint32_t total = p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
        if (m_checkLength && (total < 4 || total > static_cast<uint32_t>(m_limit))) return DECODE_ERROR;
        if (total < 4 || static_cast<uint32_t>(buffer->length()) < total) return DECODE_NEED_MORE;
        pushMsg(new TextMsg(std::string(buffer->data() + 4, total - 4)));
        buffer->erase(0, static_cast<int>(total));
        return DECODE_FRAME;
    }

    int bufferLimit() const override { return m_limit; }

private:
    int m_limit;
    bool m_checkLength;
};

}  // namespace nettest
