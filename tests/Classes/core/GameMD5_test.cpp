/*
 * Checks GameMD5 against known digests, then checks that the ways of feeding it agree. Text goes
 * through one DigestMd5 call, or through MD5Init, several MD5Update calls and MD5Final on a
 * caller's context, in that order. The 16 digest bytes are compared as lowercase hex. The one-call
 * digest is the reference for the piecewise runs, so the known digests vouch for both.
 */
#include "core/GameMD5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string hex(const unsigned char* digest)
{
    std::string out;
    // Two digits and the terminating zero that snprintf writes.
    char two[3];
    for (int i = 0; i < 16; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        out += two;
    }
    return out;
}

std::string digestOf(const std::string& text)
{
    GameMD5 md5;
    unsigned char digest[16];
    md5.DigestMd5(reinterpret_cast<const unsigned char*>(text.data()), static_cast<unsigned int>(text.size()), digest);
    return hex(digest);
}

}  // namespace

TEST(GameMD5, DigestsOfTheReferenceSuite)
{
    const struct {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(digestOf(c.input), c.digest);
    }
}

TEST(GameMD5, PiecewiseUpdatesAcrossBlockBoundariesMatchOneUpdate)
{
    // Lengths around the 56-byte padding limit and the 64-byte block.
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 127u, 128u, 1000u}) {
        SCOPED_TRACE(length);
        std::string data(length, '\0');
        // The values repeat only after 256 bytes, so neighbouring 64-byte blocks differ and a
        // swapped or repeated block would change the digest.
        for (size_t i = 0; i < length; ++i) data[i] = static_cast<char>(i * 7 + 3);
        const std::string whole = digestOf(data);
        // For length 65 the first parts are 1, 13, 32 and 64 bytes: the last fills a block exactly
        // and leaves one byte over.
        for (size_t split : {size_t(1), size_t(13), length / 2, length - 1}) {
            GameMD5::MD5Context context;
            GameMD5::MD5Init(&context);
            const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
            GameMD5::MD5Update(&context, bytes, static_cast<unsigned int>(split));
            // An empty update with a null pointer must leave the context as it was.
            GameMD5::MD5Update(&context, nullptr, 0);
            GameMD5::MD5Update(&context, bytes + split, static_cast<unsigned int>(length - split));
            unsigned char digest[16];
            GameMD5::MD5Final(digest, &context);
            EXPECT_EQ(hex(digest), whole) << "split at " << split;
        }
    }
}

TEST(GameMD5, OneObjectDigestsAgainWithAFreshState)
{
    GameMD5 md5;
    unsigned char first[16], second[16];
    md5.DigestMd5(reinterpret_cast<const unsigned char*>("abc"), 3, first);
    md5.DigestMd5(reinterpret_cast<const unsigned char*>("abc"), 3, second);
    EXPECT_EQ(hex(first), hex(second));
}
