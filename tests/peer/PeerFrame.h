// The peer's own reading and writing of the game's frames: the 33-byte little-endian header, CRC-32
// over header bytes 0..28 (zlib), the payload zero-padded to 8 and enciphered with DES-ECB (OpenSSL).
// Written apart from the client's framing code so that each checks the other.
#pragma once

#include <cstdint>
#include <string>

namespace qvpeer {

constexpr int kHeaderSize = 33;
constexpr uint16_t kConstant = 10;
// Frames announced as longer are a broken stream.
constexpr uint32_t kMaxFrame = 1024 * 1024;

struct FrameHeader {
    uint32_t total = 0;
    uint16_t constant = kConstant;
    int32_t userId = 0;
    int32_t targetServerId = 0;
    uint16_t selectedServer = 0;
    uint32_t sequence = 0;
    int32_t serverTime = 0;
    uint16_t messageId = 0;
    uint8_t cipherMode = 0;
    uint16_t payloadLength = 0;
    uint32_t checksum = 0;
};

// Reads the header fields of `frame` (at least kHeaderSize bytes).
FrameHeader readHeader(const char* frame);
// The CRC-32 of header bytes 0..28.
uint32_t headerChecksum(const char* frame);
// The key of cipher mode 1: the checksum field's 4 bytes, then the server-time field's, as they stand.
std::string frameKey(const char* frame);

// DES-ECB of `data` (a multiple of 8 bytes) under the 8-byte `key`.
std::string desEcb(const std::string& data, const std::string& key, bool encipher);

// The outcome of checking one request frame.
struct FrameCheck {
    FrameHeader header;
    std::string payload;  // deciphered, without padding; empty when it could not be deciphered
    std::string problem;  // empty when every check passed, else the failures joined by "; "
};

// Checks the framing of a whole request frame: the constant, the checksum, the total length against
// the payload length, a known cipher mode, and zero padding once deciphered. `sessionKey` (8 bytes,
// or empty when none was handed out) deciphers mode 2.
FrameCheck checkFrame(const std::string& frame, const std::string& sessionKey);

// A whole frame around `payload`, as the servers send it: plain (cipher mode 0), padded to 8, with
// the header fields of `fields` (total, constant, payload length and checksum are filled in here).
std::string buildFrame(FrameHeader fields, const std::string& payload, int cipherMode = 0,
                       const std::string& sessionKey = std::string());

}  // namespace qvpeer
