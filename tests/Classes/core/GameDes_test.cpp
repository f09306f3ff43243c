/*
 * Checks the DES code of GameDes in two ways: against fixed key, plain and cipher triples, and
 * against OpenSSL on random data. DES and DES_1 handle a single block of 8 bytes, while DesEncrypt
 * and DesDecrypt take whole buffers block by block and return the number of bytes written, or 0
 * when they refuse. The hex helpers turn the fixed values into bytes and make mismatches readable.
 */
#include "core/GameDes.h"

#include <gtest/gtest.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Takes two digits per byte and drops an odd last digit. The result may hold zero bytes, so it
// must be used by size and not as a C string.
std::string fromHex(const char* hex)
{
    std::string out;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16)));
    return out;
}

std::string toHex(const std::string& bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The bytes are read as unsigned because a plain char may be negative from 0x80 up, and the
    // shift would then give a negative index. 0x85 gives the digits 8 and 5.
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// OpenSSL's DES-ECB over whole blocks, the last one zero-padded.
std::string referenceEcb(const std::string& in, const std::string& key, bool encipher)
{
    DES_cblock keyBlock;
    std::memcpy(keyBlock, key.data(), 8);
    DES_key_schedule schedule;
    // The unchecked call accepts keys of any parity, which the random keys need; a checked one
    // could reject them.
    DES_set_key_unchecked(&keyBlock, &schedule);
    std::string padded = in;
    // Rounds up to whole blocks: 9 bytes give 16 / 8 * 8 = 16, and 16 bytes stay 16.
    padded.resize((in.size() + 7) / 8 * 8, '\0');
    std::string out(padded.size(), '\0');
    for (size_t i = 0; i < padded.size(); i += 8) {
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(padded.data() + i), reinterpret_cast<DES_cblock*>(&out[i]),
                        &schedule, encipher ? DES_ENCRYPT : DES_DECRYPT);
    }
    return out;
}

}  // namespace

TEST(GameDes, PublishedVectors)
{
    struct Case {
        const char* key;
        const char* plain;
        const char* cipher;
    };
    const Case cases[] = {
        {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
        {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"},  // "Now is t"
        {"0101010101010101", "95F8A5E5DD31D900", "8000000000000000"},
        {"8001010101010101", "0000000000000000", "95A8D72813DAA94D"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::string key = fromHex(c.key), plain = fromHex(c.plain);
        std::string out(8, '\0');
        GameDes::DES(plain.data(), &out[0], key.data());
        EXPECT_EQ(toHex(out), c.cipher);
        std::string back(8, '\0');
        // DES_1 undoes DES under the same key, so each row tests both directions.
        GameDes::DES_1(out.data(), &back[0], key.data());
        EXPECT_EQ(toHex(back), c.plain);
    }
}

TEST(GameDes, MatchesOpenSslOnRandomKeysAndLengths)
{
    // The fixed seed repeats the same cases on every run with the same library, and the trace
    // below shows the key and length of a failing one.
    std::mt19937 rng(20261226);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(1, 300);
    for (int round = 0; round < 500; ++round) {
        std::string key(8, '\0'), in(static_cast<size_t>(length(rng)), '\0');
        for (char& c : key) c = static_cast<char>(byte(rng));  // any parity
        for (char& c : in) c = static_cast<char>(byte(rng));
        SCOPED_TRACE(toHex(key) + " length " + std::to_string(in.size()));

        const std::string expected = referenceEcb(in, key, true);
        std::string out(expected.size(), '\0');
        // The return value is the padded length, not the input length: 9 bytes in give 16 out.
        ASSERT_EQ(GameDes::DesEncrypt(in.data(), static_cast<int>(in.size()), key.data(), &out[0],
                                      static_cast<int>(out.size())),
                  static_cast<int>(expected.size()));
        ASSERT_EQ(toHex(out), toHex(expected));

        std::string back(out.size(), '\0');
        ASSERT_EQ(GameDes::DesDecrypt(out.data(), static_cast<int>(out.size()), key.data(), &back[0],
                                      static_cast<int>(back.size())),
                  static_cast<int>(out.size()));
        ASSERT_EQ(toHex(back), toHex(referenceEcb(out, key, false)));
        // Decrypting does not strip the zero padding, so a caller that needs the original length
        // must keep it separately.
        std::string padded = in;
        padded.resize(back.size(), '\0');
        ASSERT_EQ(back, padded);
    }
}

TEST(GameDes, InPlaceEqualsOutOfPlace)
{
    const std::string key = fromHex("0123456789ABCDEF");
    std::string data = "sixteen bytes!!!";
    // The expected blocks are made before the buffer is overwritten. Each block is enciphered on
    // its own, so two single calls joined together equal one call over 16 bytes.
    std::string first(8, '\0'), second(8, '\0');
    GameDes::DES(data.data(), &first[0], key.data());
    GameDes::DES(data.data() + 8, &second[0], key.data());
    ASSERT_EQ(GameDes::DesEncrypt(data.data(), 16, key.data(), &data[0], 16), 16);
    EXPECT_EQ(data, first + second);
    ASSERT_EQ(GameDes::DesDecrypt(data.data(), 16, key.data(), &data[0], 16), 16);
    EXPECT_EQ(data, "sixteen bytes!!!");
}

TEST(GameDes, PartialLastBlockReadsNothingPastTheInput)
{
    const std::string key = fromHex("133457799BBCDFF1");
    // The input sits at the very end of its heap block, so a read past it shows under the sanitizer.
    std::vector<char> in = {'n', 'i', 'n', 'e', ' ', 'b', 'y', 't', 'e'};
    std::string out(16, '\0');
    ASSERT_EQ(GameDes::DesEncrypt(in.data(), 9, key.data(), &out[0], 16), 16);
    EXPECT_EQ(toHex(out), toHex(referenceEcb(std::string(in.begin(), in.end()), key, true)));
}

TEST(GameDes, RefusesTooSmallOutputOrBadArguments)
{
    const std::string key(8, 'k');
    const std::string in(9, 'x');
    // The filler shows that a refused call leaves the output untouched and does not write part of
    // it.
    std::string out(16, '#');
    struct Case {
        const char* name;
        const char* in;
        int inLength;
        const char* key;
        int outLength;
    };
    const Case cases[] = {
        {"capacity 8 for 9 bytes", in.data(), 9, key.data(), 8},
        {"negative capacity", in.data(), 9, key.data(), -1},
        {"empty input", in.data(), 0, key.data(), 16},
        {"negative length", in.data(), -8, key.data(), 16},
        {"no input", nullptr, 9, key.data(), 16},
        {"no key", in.data(), 9, nullptr, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GameDes::DesEncrypt(c.in, c.inLength, c.key, &out[0], c.outLength), 0);
        EXPECT_EQ(GameDes::DesDecrypt(c.in, c.inLength, c.key, &out[0], c.outLength), 0);
        EXPECT_EQ(out, std::string(16, '#'));
    }
    // A null output is tried apart from the table, whose rows all write to the same buffer.
    EXPECT_EQ(GameDes::DesEncrypt(in.data(), 9, key.data(), nullptr, 16), 0);
}
