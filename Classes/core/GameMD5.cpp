// MD5 as RFC 1321 defines it: little-endian words, four rounds of sixteen steps.
#include "core/GameMD5.h"

#include <cstring>

namespace {

// Entry i is the integer part of 2^32 times |sin(i + 1)|, with the angle in radians; the first
// comes from sin(1) = 0.8414. A single altered entry would change the digests.
const unsigned int kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// Rotation of step i: each round cycles through four amounts of its own. All lie between 4 and 23,
// so neither shift in rotateLeft reaches 32, which would be undefined.
const unsigned int kShift[64] = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

inline unsigned int rotateLeft(unsigned int x, unsigned int n)
{
    return (x << n) | (x >> (32 - n));
}

// Builds words with shifts instead of a cast, so the host's byte order and the alignment of `in`
// do not matter: bytes 01 02 03 04 give 0x04030201.
void decodeWords(unsigned int* out, const unsigned char* in)
{
    for (int i = 0; i < 16; ++i) {
        out[i] = static_cast<unsigned int>(in[i * 4]) | (static_cast<unsigned int>(in[i * 4 + 1]) << 8) |
                 (static_cast<unsigned int>(in[i * 4 + 2]) << 16) | (static_cast<unsigned int>(in[i * 4 + 3]) << 24);
    }
}

void encodeWords(unsigned char* out, const unsigned int* in, int words)
{
    for (int i = 0; i < words; ++i) {
        out[i * 4] = static_cast<unsigned char>(in[i]);
        out[i * 4 + 1] = static_cast<unsigned char>(in[i] >> 8);
        out[i * 4 + 2] = static_cast<unsigned char>(in[i] >> 16);
        out[i * 4 + 3] = static_cast<unsigned char>(in[i] >> 24);
    }
}

}  // namespace

GameMD5::GameMD5()
{
    MD5Init(&m_context);
}

void GameMD5::MD5Init(MD5Context* context)
{
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->count[0] = context->count[1] = 0;
    std::memset(context->block, 0, sizeof(context->block));
}

void GameMD5::MD5Transform(unsigned int state[4], const unsigned int block[16])
{
    unsigned int a = state[0], b = state[1], c = state[2], d = state[3];
    for (unsigned int i = 0; i < 64; ++i) {
        unsigned int f, g;
        // Each round has its own mixing function f and its own order g of visiting the sixteen
        // words. In the second round, for example, i = 16 reads word 1 and i = 17 reads word 6.
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const unsigned int next = b + rotateLeft(a + f + kSine[i] + block[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Adding the old state back makes each block's result depend on the chain so far.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void GameMD5::MD5Update(MD5Context* context, const unsigned char* data, unsigned int length)
{
    if (length == 0) return;
    // The count is in bits, so shifting by 3 gives bytes and the mask keeps the fill of the
    // partial block, 0 to 63.
    unsigned int used = (context->count[0] >> 3) & 0x3f;
    const unsigned int bitsLow = length << 3;
    context->count[0] += bitsLow;
    // An unsigned sum smaller than its addend has wrapped, so a carry goes to the high word. The
    // next line adds the top three bits that length << 3 lost.
    if (context->count[0] < bitsLow) ++context->count[1];
    context->count[1] += length >> 29;

    unsigned int words[16];
    unsigned int offset = 0;
    const unsigned int room = 64 - used;
    if (length >= room) {
        std::memcpy(context->block + used, data, room);
        decodeWords(words, context->block);
        MD5Transform(context->state, words);
        for (offset = room; offset + 63 < length; offset += 64) {
            decodeWords(words, data + offset);
            MD5Transform(context->state, words);
        }
        used = 0;
    }
    std::memcpy(context->block + used, data + offset, length - offset);
}

void GameMD5::MD5Final(unsigned char digest[16], MD5Context* context)
{
    static const unsigned char kPadding[64] = {0x80};
    unsigned char bits[8];
    // The length is saved before padding, because MD5Update also counts the padding bytes.
    encodeWords(bits, context->count, 2);
    const unsigned int used = (context->count[0] >> 3) & 0x3f;
    // Padding stops 8 bytes short of a block end, leaving room for the length. With 3 bytes used
    // it adds 53 (3 + 53 + 8 = 64); with 60 used it adds 60 and fills a second block (60 + 60 + 8
    // = 128).
    MD5Update(context, kPadding, used < 56 ? 56 - used : 120 - used);
    MD5Update(context, bits, 8);
    encodeWords(digest, context->state, 4);
    std::memset(context, 0, sizeof(*context));
}

void GameMD5::DigestMd5(const unsigned char* data, unsigned int length, unsigned char* digest)
{
    MD5Init(&m_context);
    MD5Update(&m_context, data, length);
    MD5Final(digest, &m_context);
}
