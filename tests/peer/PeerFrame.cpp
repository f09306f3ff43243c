// Frame reading, checking and writing for the loopback peer.
#include "tests/peer/PeerFrame.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>
#include <zlib.h>

#include <cstring>

namespace qvpeer {

namespace {

// Takes request frames apart with a list of what is wrong in them, and builds whole frames for
// sending. Both directions share the little-endian helpers, the header checksum and the DES
// routine. The mode 1 key is made from header bytes, so a header has to be complete, checksum
// included, before its body can be enciphered or deciphered.
uint32_t get32(const char* p)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

// Reading byte by byte works at odd offsets such as 27 and on any host byte order. The unsigned
// view keeps bytes of 0x80 and above from turning negative.
uint16_t get16(const char* p)
{
    const unsigned char* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(u[0] | (u[1] << 8));
}

// The lowest byte goes first: 0x01020304 is written as 04 03 02 01.
void put32(std::string& s, uint32_t v)
{
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void put16(std::string& s, uint16_t v)
{
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

void addProblem(std::string& problems, const std::string& problem)
{
    if (!problems.empty()) problems += "; ";
    problems += problem;
}

}  // namespace

// No length is checked here, so the caller must hold at least 33 bytes. The offsets are running
// sums of the field sizes with no alignment gaps: the one-byte cipher mode at 26 puts the payload
// length at 27 and the checksum at 29.
FrameHeader readHeader(const char* f)
{
    FrameHeader h;
    h.total = get32(f);
    h.constant = get16(f + 4);
    h.userId = static_cast<int32_t>(get32(f + 6));
    h.targetServerId = static_cast<int32_t>(get32(f + 10));
    h.selectedServer = get16(f + 14);
    h.sequence = get32(f + 16);
    h.serverTime = static_cast<int32_t>(get32(f + 20));
    h.messageId = get16(f + 24);
    h.cipherMode = static_cast<uint8_t>(f[26]);
    h.payloadLength = get16(f + 27);
    h.checksum = get32(f + 29);
    return h;
}

uint32_t headerChecksum(const char* frame)
{
    // The inner call gives zlib's starting value. The 29 bytes end just before the checksum field,
    // which therefore does not cover itself.
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(frame), 29));
}

std::string frameKey(const char* frame)
{
    return std::string(frame + 29, 4) + std::string(frame + 20, 4);
}

std::string desEcb(const std::string& data, const std::string& key, bool encipher)
{
    DES_cblock keyBlock;
    // Eight bytes are copied whatever the key's length, so callers must pass at least that many.
    std::memcpy(keyBlock, key.data(), sizeof(keyBlock));
    DES_key_schedule schedule;
    // The unchecked form is needed because keys made of checksum and time bytes rarely have the
    // odd parity that DES_set_key_checked demands.
    DES_set_key_unchecked(&keyBlock, &schedule);
    // OpenSSL's input block type is not const.
    std::string in = data;
    std::string out(data.size(), '\0');
    // Each block is handled on its own. Bytes after the last full block are not processed and stay
    // zero in the result.
    for (size_t i = 0; i + 8 <= in.size(); i += 8) {
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(&in[i]), reinterpret_cast<DES_cblock*>(&out[i]), &schedule,
                        encipher ? DES_ENCRYPT : DES_DECRYPT);
    }
    return out;
}

FrameCheck checkFrame(const std::string& frame, const std::string& sessionKey)
{
    FrameCheck check;
    // This has to return before readHeader, which would read past the end of a shorter frame.
    if (frame.size() < static_cast<size_t>(kHeaderSize)) {
        check.problem = "shorter than a header";
        return check;
    }
    const char* f = frame.data();
    check.header = readHeader(f);
    const FrameHeader& h = check.header;
    // A wrong constant or checksum is noted and the check goes on, so one frame can report several
    // problems.
    if (h.constant != kConstant) addProblem(check.problem, "constant " + std::to_string(h.constant) + " is not 10");
    if (h.checksum != headerChecksum(f)) addProblem(check.problem, "header checksum does not match");
    // Rounds up to whole blocks: a payload of 13 gives 16 and a total of 49, while an empty
    // payload needs no body at all.
    const size_t padded = (h.payloadLength + 7u) / 8u * 8u;
    if (h.total != kHeaderSize + padded || frame.size() != h.total) {
        addProblem(check.problem, "total length " + std::to_string(h.total) + " is not 33 + " + std::to_string(padded) +
                                      " (payload " + std::to_string(h.payloadLength) + ")");
        // With lengths that disagree there is no telling where the body ends, so nothing is
        // deciphered and the payload stays empty.
        return check;
    }
    const std::string body = frame.substr(kHeaderSize);
    std::string plain;
    switch (h.cipherMode) {
    case 0:
        plain = body;
        break;
    case 1:
        plain = desEcb(body, frameKey(f), false);
        break;
    case 2:
        if (sessionKey.size() != 8) {
            addProblem(check.problem, "cipher mode 2 before a session key was handed out");
            return check;
        }
        plain = desEcb(body, sessionKey, false);
        break;
    default:
        addProblem(check.problem, "unknown cipher mode " + std::to_string(h.cipherMode));
        return check;
    }
    // The search starts right after the payload. When the payload fills its last block there is
    // nothing to search and no problem is added. A wrong key usually shows up here too, as garbage
    // in the padding.
    if (plain.find_first_not_of('\0', h.payloadLength) != std::string::npos) {
        addProblem(check.problem, "padding is not zero once deciphered");
    }
    check.payload = plain.substr(0, h.payloadLength);
    return check;
}

std::string buildFrame(FrameHeader fields, const std::string& payload, int cipherMode, const std::string& sessionKey)
{
    const size_t padded = (payload.size() + 7) / 8 * 8;
    std::string frame;
    frame.reserve(kHeaderSize + padded);
    put32(frame, static_cast<uint32_t>(kHeaderSize + padded));
    put16(frame, kConstant);
    put32(frame, static_cast<uint32_t>(fields.userId));
    put32(frame, static_cast<uint32_t>(fields.targetServerId));
    put16(frame, fields.selectedServer);
    put32(frame, fields.sequence);
    put32(frame, static_cast<uint32_t>(fields.serverTime));
    put16(frame, fields.messageId);
    frame.push_back(static_cast<char>(cipherMode));
    put16(frame, static_cast<uint16_t>(payload.size()));
    // Exactly the first 29 bytes have been written by now, which is the range the checksum covers.
    // Adding a field above would break that.
    put32(frame, headerChecksum(frame.data()));
    std::string body = payload;
    // The zeros are added before enciphering, since DES works on whole blocks and checkFrame looks
    // for them in the deciphered text.
    body.resize(padded, '\0');
    // The key is read back from the header just built, so this can only come after the checksum is
    // in place.
    if (cipherMode == 1) body = desEcb(body, frameKey(frame.data()), true);
    if (cipherMode == 2 && sessionKey.size() == 8) body = desEcb(body, sessionKey, true);
    return frame + body;
}

}  // namespace qvpeer
