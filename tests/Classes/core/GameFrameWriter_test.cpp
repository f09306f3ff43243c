/*
 * Pins the bytes GameFrameWriter::write puts into a frame: a 33-byte header with the low byte of
 * each number first, then the serialised message, padded with zeros to whole 8-byte blocks. The
 * tests pass the same example header fields, write a message and read the frame back byte by byte
 * or through the GameFrame helpers. Enciphered payloads are compared with what OpenSSL's DES gives
 * for the same key. Refused input is covered too: write then returns false and logs one line.
 */
#include "core/GameFrameWriter.h"

#include "core/GameFrame.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

#include "msg_heart.pb.h"
#include "msg_quorregister.pb.h"
#include "obj_itemcnt.pb.h"

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string hex(const char* data, size_t n)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        // With a signed char, a byte such as 0x89 would give a negative index into digits, hence
        // the cast.
        unsigned char c = static_cast<unsigned char>(data[i]);
        if (i) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Enciphers each 8-byte block on its own, without chaining. The plain text must be a whole number
// of blocks, as a shorter last one would be read and written past its end.
std::string opensslEcb(const std::string& plain, const char* key)
{
    DES_cblock k;
    std::memcpy(k, key, 8);
    DES_key_schedule schedule;
    // The unchecked variant takes the key bytes as they are; a key made from a checksum will
    // seldom have the odd parity that the checked call demands.
    DES_set_key_unchecked(&k, &schedule);
    std::string out(plain.size(), '\0');
    for (size_t i = 0; i < plain.size(); i += 8) {
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(const_cast<char*>(plain.data() + i)),
                        reinterpret_cast<DES_cblock*>(&out[i]), &schedule, DES_ENCRYPT);
    }
    return out;
}

GameFrameWriter::Fields exampleFields()
{
    GameFrameWriter::Fields f;
    f.userId = 777;
    f.targetServerId = 9300;
    f.selectedServerId = 0x7000C;  // only the low 16 bits (12) are written
    f.sequence = 7;
    f.serverTime = 100;
    return f;
}

const char kSessionKey[8] = {'s', 'e', 's', 's', 'i', 'o', 'n', '!'};

}  // namespace

TEST(GameFrameWriter, ReproducesTheHeartBeatFrameInEveryCipherMode)
{
    qv::req_heart heart;
    heart.set_userid(777);
    // Field 1 as a varint: 777 is 6 * 128 + 9, so the low seven bits go out as 0x89 with the
    // continuation bit set and the rest as 0x06. The explicit length keeps the padding zeros in
    // the string.
    const std::string plainPayload("\x08\x89\x06\x00\x00\x00\x00\x00", 8);
    // Header bytes 0..25, common to all modes; byte 26 is the mode, then the payload length.
    const std::string common = "29 00 00 00 0A 00 09 03 00 00 54 24 00 00 0C 00 07 00 00 00 64 00 00 00 1C 00";

    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        std::vector<char> frame;
        ASSERT_TRUE(GameFrameWriter::write(heart, mode, exampleFields(), kSessionKey, frame));
        ASSERT_EQ(frame.size(), 41u);
        EXPECT_EQ(hex(frame.data(), 29), common + " 0" + std::to_string(mode) + " 03 00");
        // The checksum covers the 29 header bytes before it, the mode byte included, so it differs
        // from mode to mode and says nothing about the payload.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(frame.data()), 29);
        EXPECT_EQ(GameFrame::read32(frame.data() + 29), static_cast<uint32_t>(crc));

        const std::string payload(frame.data() + 33, 8);
        if (mode == 0) {
            EXPECT_EQ(payload, plainPayload);
        } else if (mode == 1) {
            // The key is the checksum field followed by the server-time field, as written.
            const char key[8] = {frame[29], frame[30], frame[31], frame[32],
                                 frame[20], frame[21], frame[22], frame[23]};
            EXPECT_EQ(hex(payload.data(), 8), hex(opensslEcb(plainPayload, key).data(), 8));
        } else {
            // In mode 2 the session key alone enciphers the payload; the checksum is still
            // written.
            EXPECT_EQ(hex(frame.data() + 29, 4), "7F 43 CC 5B");
            EXPECT_EQ(hex(payload.data(), 8), hex(opensslEcb(plainPayload, kSessionKey).data(), 8));
        }
    }
}

TEST(GameFrameWriter, PadsThePayloadToWholeBlocks)
{
    struct Case {
        const char* name;
        std::string username;  // serialises to 2 + its length bytes
        size_t payload;
        size_t total;
    };
    // The payload column is the length before padding, and total is 33 plus that length rounded up
    // to 8: 9 bytes become 16, giving 49.
    const Case cases[] = {
        {"8 bytes, no padding", "abcdef", 8, 41},
        {"9 bytes, 7 zeros", "abcdefg", 9, 49},
        {"1 byte short of two blocks", std::string(13, 'u'), 15, 49},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qv::req_login login;
        login.set_username(c.username);
        std::vector<char> frame;
        ASSERT_TRUE(GameFrameWriter::write(login, 0, exampleFields(), kSessionKey, frame));
        ASSERT_EQ(frame.size(), c.total);
        EXPECT_EQ(GameFrame::read32(frame.data()), c.total);
        EXPECT_EQ(GameFrame::read16(frame.data() + 27), c.payload);
        EXPECT_EQ(GameFrame::read16(frame.data() + 24), 2);  // qv.req_login
        for (size_t i = 33 + c.payload; i < c.total; ++i) EXPECT_EQ(frame[i], 0) << i;
    }

    qv::rsp_heart empty;  // every field absent: nothing to serialise
    std::vector<char> frame;
    // No block is added for an empty payload, so the header stands alone even in a cipher mode.
    ASSERT_TRUE(GameFrameWriter::write(empty, 2, exampleFields(), kSessionKey, frame));
    EXPECT_EQ(frame.size(), 33u);
    EXPECT_EQ(GameFrame::read16(frame.data() + 27), 0);
}

TEST(GameFrameWriter, TypeWithoutIdIsSentWithIdFFFFAndBadModesAreRefused)
{
    qv::obj_itemcnt item;
    item.set_itemid(800001);
    item.set_itemcount(3);
    std::vector<char> frame;
    ASSERT_TRUE(GameFrameWriter::write(item, 2, exampleFields(), kSessionKey, frame));
    EXPECT_EQ(GameFrame::read16(frame.data() + 24), 65535);

    testsupport::LogCapture log;
    for (int mode : {-1, 3}) {
        EXPECT_FALSE(GameFrameWriter::write(item, mode, exampleFields(), kSessionKey, frame));
        // The vector still held the frame written above, so this shows that a refusal empties it.
        EXPECT_TRUE(frame.empty());
    }
    EXPECT_FALSE(GameFrameWriter::write(item, 2, exampleFields(), nullptr, frame));
    qv::req_login huge;
    huge.set_username(std::string(70000, 'x'));  // beyond the 16-bit payload length
    EXPECT_FALSE(GameFrameWriter::write(huge, 1, exampleFields(), kSessionKey, frame));
    // One line for each of the four refusals: two modes, the null key and the oversized request.
    EXPECT_EQ(log.count("GameFrameWriter"), 4);
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("xxxx"), std::string::npos);
}

// Servers read a request's 16-bit length field whole: a longer request is never sent cut.
TEST(GameFrameWriter, RequestsOverTheSixteenBitLengthAreRefused)
{
    // Three small fields of 2 bytes each, then an imsi of n characters: 1 + 3 (its length) + n bytes.
    for (size_t size : {size_t(65535), size_t(65536)}) {
        SCOPED_TRACE(size);
        qv::req_register request;
        request.set_apkver(1);
        request.set_platid(1);
        request.set_imei("");
        request.set_imsi(std::string(size - 10, 'x'));
        ASSERT_EQ(request.ByteSizeLong(), size);
        std::vector<char> frame;
        testsupport::LogCapture log;
        const bool written = GameFrameWriter::write(request, 1, exampleFields(), kSessionKey, frame);
        EXPECT_EQ(written, size <= 65535);
        EXPECT_EQ(log.count("do not fit a frame"), size <= 65535 ? 0 : 1);
        if (written) {
            EXPECT_EQ(GameFrame::read16(frame.data() + GameFrame::kPayloadLength), 65535);
        } else {
            EXPECT_TRUE(frame.empty());
        }
    }
}
