// DES in ECB mode. The standard's tables are turned at compile time into combined S-box/P lookups
// and round-key lookups, so a block costs 16 rounds of eight table reads; the initial and final
// permutations are an 8x8 bit transpose.
#include "core/GameDes.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// The standard's tables, bit 1 being the most significant bit of the first byte.
constexpr uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                            2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

constexpr uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                              35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                              46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

constexpr uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                              26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                              51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

constexpr uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr uint8_t kS[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

constexpr uint32_t rotr(uint32_t x, int n)
{
    n &= 31;
    return n == 0 ? x : (x >> n) | (x << (32 - n));
}

// The rounds work on halves rotated right by 27 bits: then S-box j's six expanded input bits are
// the low six bits of one byte of R or of R rotated by 4, so E costs one rotation and no shifts
// beyond byte extraction. Even boxes 0, 6, 4, 2 sit in bytes 0..3 of R; odd boxes 1, 7, 5, 3 in
// bytes 0..3 of R rotated right by 28.
constexpr int kHalfRotation = 25;
constexpr int kBoxByte[8] = {0, 0, 3, 3, 2, 2, 1, 1};

// SP[j][x]: S-box j applied to the six bits x (b1 most significant), placed, permuted by P and
// rotated into the working form.
constexpr std::array<std::array<uint32_t, 64>, 8> makeSP()
{
    std::array<std::array<uint32_t, 64>, 8> sp{};
    for (int j = 0; j < 8; ++j) {
        for (int x = 0; x < 64; ++x) {
            int row = ((x >> 4) & 2) | (x & 1);
            int col = (x >> 1) & 15;
            uint32_t s = uint32_t(kS[j][row][col]) << (28 - 4 * j);
            uint32_t p = 0;
            for (int i = 0; i < 32; ++i) {
                if (s & (0x80000000u >> (kP[i] - 1))) p |= 0x80000000u >> i;
            }
            sp[j][x] = rotr(p, kHalfRotation);
        }
    }
    return sp;
}

// Round-key lookups: C and D (28 bits each, bit 1 most significant) are read as four 7-bit chunks;
// each chunk's table gives its share of the round key as the even-box word (low half) and the
// odd-box word (high half), in the byte positions the rounds expect.
constexpr std::array<std::array<uint64_t, 128>, 8> makeKeyTables()
{
    std::array<std::array<uint64_t, 128>, 8> t{};
    for (int chunk = 0; chunk < 8; ++chunk) {
        for (int v = 0; v < 128; ++v) {
            uint64_t word = 0;
            for (int m = 0; m < 7; ++m) {
                if (!(v & (0x40 >> m))) continue;
                int cdBit = (chunk < 4 ? 0 : 28) + 7 * (chunk & 3) + 1 + m;
                for (int b = 0; b < 48; ++b) {
                    if (kPC2[b] != cdBit) continue;
                    int box = b / 6;
                    uint64_t bit = uint64_t(1) << (5 - b % 6);
                    int shift = 8 * kBoxByte[box] + 2 + ((box & 1) ? 32 : 0);
                    word |= bit << shift;
                }
            }
            t[chunk][v] = word;
        }
    }
    return t;
}

// PC-1 by nibbles: table [n][v] holds the C (bits 28..55) and D (bits 0..27) bits that key nibble n
// (n = 0 the high nibble of the first byte) contributes when it has the value v.
constexpr std::array<std::array<uint64_t, 16>, 16> makePC1Tables()
{
    std::array<std::array<uint64_t, 16>, 16> t{};
    for (int n = 0; n < 16; ++n) {
        for (int v = 0; v < 16; ++v) {
            uint64_t cd = 0;
            for (int i = 0; i < 56; ++i) {
                int keyBit = kPC1[i] - 1;  // 0-based, 0 = most significant bit of byte 0
                if (keyBit / 4 != n) continue;
                if (v & (8 >> (keyBit % 4))) cd |= uint64_t(1) << (55 - i);
            }
            t[n][v] = cd;
        }
    }
    return t;
}

constexpr auto kSP = makeSP();
constexpr auto kKeyTables = makeKeyTables();
constexpr auto kPC1Tables = makePC1Tables();

constexpr bool sboxRowsArePermutations()
{
    for (const auto& box : kS) {
        for (const auto& row : box) {
            int seen = 0;
            for (uint8_t v : row) seen |= 1 << v;
            if (seen != 0xFFFF) return false;
        }
    }
    return true;
}
static_assert(sboxRowsArePermutations(), "an S-box row is mistyped");

struct RoundKeys {
    uint32_t even[16];
    uint32_t odd[16];
};

inline uint64_t load64(const unsigned char* p)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint64_t x;
    std::memcpy(&x, p, 8);
    return x;
#else
    uint64_t x = 0;
    for (int i = 7; i >= 0; --i) x = (x << 8) | p[i];
    return x;
#endif
}

inline void store64(unsigned char* p, uint64_t x)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    std::memcpy(p, &x, 8);
#else
    for (int i = 0; i < 8; ++i) p[i] = static_cast<unsigned char>(x >> (8 * i));
#endif
}

void makeRoundKeys(const char* key, RoundKeys& keys)
{
    const unsigned char* k = reinterpret_cast<const unsigned char*>(key);
    uint64_t cd = 0;
    for (int i = 0; i < 8; ++i) cd |= kPC1Tables[2 * i][k[i] >> 4] | kPC1Tables[2 * i + 1][k[i] & 15];
    uint32_t c = uint32_t(cd >> 28) & 0x0FFFFFFF;
    uint32_t d = uint32_t(cd) & 0x0FFFFFFF;
    for (int r = 0; r < 16; ++r) {
        int s = kShifts[r];
        c = ((c << s) | (c >> (28 - s))) & 0x0FFFFFFF;
        d = ((d << s) | (d >> (28 - s))) & 0x0FFFFFFF;
        uint64_t w = kKeyTables[0][(c >> 21) & 127] | kKeyTables[1][(c >> 14) & 127] | kKeyTables[2][(c >> 7) & 127] |
                     kKeyTables[3][c & 127] | kKeyTables[4][(d >> 21) & 127] | kKeyTables[5][(d >> 14) & 127] |
                     kKeyTables[6][(d >> 7) & 127] | kKeyTables[7][d & 127];
        keys.even[r] = uint32_t(w);
        keys.odd[r] = uint32_t(w >> 32);
    }
}

// The 8x8 bit transpose of a 64-bit word whose byte i is row i.
inline uint64_t transpose8x8(uint64_t x)
{
    uint64_t t = (x ^ (x >> 7)) & 0x00AA00AA00AA00AAull;
    x ^= t ^ (t << 7);
    t = (x ^ (x >> 14)) & 0x0000CCCC0000CCCCull;
    x ^= t ^ (t << 14);
    t = (x ^ (x >> 28)) & 0x00000000F0F0F0F0ull;
    x ^= t ^ (t << 28);
    return x;
}

// Bytes 0, 2, 4, 6 of x into bytes 0..3 of the result.
inline uint32_t evenBytes(uint64_t x)
{
    x &= 0x00FF00FF00FF00FFull;
    x = (x | (x >> 8)) & 0x0000FFFF0000FFFFull;
    return uint32_t(x | (x >> 16));
}

inline uint64_t spreadBytes(uint32_t v)
{
    uint64_t x = v;
    x = (x | (x << 16)) & 0x0000FFFF0000FFFFull;
    return (x | (x << 8)) & 0x00FF00FF00FF00FFull;
}

// The initial permutation reads the block as a bit matrix turned on its side: after the transpose,
// L is made of the even bytes and R of the odd ones.
inline void initialPermutation(const unsigned char* block, uint32_t& l, uint32_t& r)
{
    uint64_t x = transpose8x8(load64(block));
    l = evenBytes(x);
    r = evenBytes(x >> 8);
}

inline void finalPermutation(uint32_t l, uint32_t r, unsigned char* out)
{
    store64(out, transpose8x8(spreadBytes(l) | (spreadBytes(r) << 8)));
}

// Reads the SP entry whose index sits in bits 2..7 of `byte` (the low two bits are zero): the byte is
// already the entry's offset in the table.
inline uint32_t sp(int box, uint32_t byte)
{
    return *reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(kSP[box].data()) + byte);
}

inline uint32_t feistel(uint32_t r, uint32_t ke, uint32_t ko)
{
    const uint32_t u = (r ^ ke) & 0xFCFCFCFCu;
    const uint32_t t = (rotr(r, 28) ^ ko) & 0xFCFCFCFCu;
    return sp(0, u & 0xFF) ^ sp(6, (u >> 8) & 0xFF) ^ sp(4, (u >> 16) & 0xFF) ^ sp(2, u >> 24) ^ sp(1, t & 0xFF) ^
           sp(7, (t >> 8) & 0xFF) ^ sp(5, (t >> 16) & 0xFF) ^ sp(3, t >> 24);
}

// N independent blocks side by side: a block's rounds form one long dependency chain of table reads,
// so interleaving blocks keeps the core busy while each read is in flight.
template <bool Decipher, int N>
inline void cryptBlocks(const unsigned char* in, unsigned char* out, const RoundKeys& keys)
{
    uint32_t l[N], r[N];
    for (int j = 0; j < N; ++j) {
        initialPermutation(in + 8 * j, l[j], r[j]);
        l[j] = rotr(l[j], kHalfRotation);
        r[j] = rotr(r[j], kHalfRotation);
    }
    for (int i = 0; i < 16; i += 2) {
        const int a = Decipher ? 15 - i : i;
        const int b = Decipher ? 14 - i : i + 1;
        for (int j = 0; j < N; ++j) l[j] ^= feistel(r[j], keys.even[a], keys.odd[a]);
        for (int j = 0; j < N; ++j) r[j] ^= feistel(l[j], keys.even[b], keys.odd[b]);
    }
    // Every block is read before any is written, so in == out is safe. The output is the final
    // permutation of R16 followed by L16.
    for (int j = 0; j < N; ++j) {
        finalPermutation(rotr(r[j], 32 - kHalfRotation), rotr(l[j], 32 - kHalfRotation), out + 8 * j);
    }
}

constexpr int kLanes = 4;

template <bool Decipher> int cryptBuffer(const char* in, int inLength, const char* key, char* out, int outLength)
{
    if (!in || !key || !out || inLength <= 0) return 0;
    const long long blocks = (static_cast<long long>(inLength) + 7) / 8;
    if (outLength < 0 || blocks * 8 > outLength) return 0;

    RoundKeys keys;
    makeRoundKeys(key, keys);
    const unsigned char* src = reinterpret_cast<const unsigned char*>(in);
    unsigned char* dst = reinterpret_cast<unsigned char*>(out);
    const int whole = inLength / 8;
    int i = 0;
    for (; i + kLanes <= whole; i += kLanes) cryptBlocks<Decipher, kLanes>(src + 8 * i, dst + 8 * i, keys);
    for (; i < whole; ++i) cryptBlocks<Decipher, 1>(src + 8 * i, dst + 8 * i, keys);
    if (const int rest = inLength % 8) {
        unsigned char last[8] = {};
        std::memcpy(last, src + 8 * whole, static_cast<size_t>(rest));
        cryptBlocks<Decipher, 1>(last, dst + 8 * whole, keys);
    }
    return static_cast<int>(blocks * 8);
}

}  // namespace

int GameDes::DesEncrypt(const char* in, int inLength, const char* key, char* out, int outLength)
{
    return cryptBuffer<false>(in, inLength, key, out, outLength);
}

int GameDes::DesDecrypt(const char* in, int inLength, const char* key, char* out, int outLength)
{
    return cryptBuffer<true>(in, inLength, key, out, outLength);
}

void GameDes::DES(const char* block, char* out, const char* key)
{
    cryptBuffer<false>(block, 8, key, out, 8);
}

void GameDes::DES_1(const char* block, char* out, const char* key)
{
    cryptBuffer<true>(block, 8, key, out, 8);
}
