// The frame format shared by the writer and the decoder: a 33-byte little-endian header, then the
// payload zero-padded to a multiple of 8 bytes.
#pragma once

#include <cstdint>

struct GameFrame {
    static constexpr int kHeaderSize = 33;
    // The largest frame accepted from a server; a longer announced length is a broken stream.
    static constexpr int kMaxFrameSize = 4 * 1024 * 1024;
    static constexpr uint16_t kConstant = 10;
    static constexpr uint16_t kNoMessageId = 65535;

    // Header field offsets.
    static constexpr int kTotalLength = 0;      // 4 bytes: header plus padded payload
    static constexpr int kConstantField = 4;    // 2 bytes: kConstant
    static constexpr int kUserId = 6;           // 4 bytes
    static constexpr int kTargetServer = 10;    // 4 bytes
    static constexpr int kSelectedServer = 14;  // 2 bytes: low 16 bits of the selected server id
    static constexpr int kSequence = 16;        // 4 bytes
    static constexpr int kServerTime = 20;      // 4 bytes: whole seconds
    static constexpr int kMessageId = 24;       // 2 bytes
    static constexpr int kCipherMode = 26;      // 1 byte
    static constexpr int kPayloadLength = 27;   // 2 bytes: unpadded
    static constexpr int kChecksum = 29;        // 4 bytes: CRC-32 of bytes 0..28

    // Cipher modes.
    static constexpr int CIPHER_NONE = 0;
    static constexpr int CIPHER_FRAME_KEY = 1;    // DES under checksum bytes + server-time bytes
    static constexpr int CIPHER_SESSION_KEY = 2;  // DES under the login reply's session key

    static uint32_t read32(const char* p)
    {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
        return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
    }
    static uint16_t read16(const char* p)
    {
        const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
        return static_cast<uint16_t>(u[0] | (u[1] << 8));
    }
    // The payload's true length, or -1 when the header contradicts itself. The 16-bit field holds a
    // payload of up to 65,535 bytes whole; of a longer one, which servers still send, it carries only
    // the low 16 bits. The total length fixes the payload to within the padding (0 to 7 bytes), and the
    // one length in that range with the field's low 16 bits is the true one.
    static int payloadLength(const char* frame)
    {
        const int64_t room = static_cast<int32_t>(read32(frame + kTotalLength)) - int64_t(kHeaderSize);
        const int field = read16(frame + kPayloadLength);
        if (room < 0) return -1;
        if (room <= 0xFFFF) return field <= room ? field : -1;
        const int64_t gap = (room - field) & 0xFFFF;
        return gap < 8 ? static_cast<int>(room - gap) : -1;
    }

    static void write32(char* p, uint32_t v)
    {
        for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    static void write16(char* p, uint16_t v)
    {
        p[0] = static_cast<char>(v & 0xFF);
        p[1] = static_cast<char>(v >> 8);
    }
};
