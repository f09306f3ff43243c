// Wire-format mutations of protocol messages.
#include "fuzz/support/WireMutator.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <random>

namespace fuzzwire {

namespace {

// Decodes a message into a flat list of fields, makes one random change and encodes the list
// again. A length-delimited field may be decoded in turn, so the change can land inside a nested
// message, and each level is written back into its parent's bytes on the way out. Growth is
// limited by a byte budget shared across the levels, with a last size check on the finished
// message. The caller's message is replaced only once that check has passed.
constexpr int kMaxDepth = 8;

// Seven bits come from each byte, lowest group first: AC 02 gives 44 + (2 << 7) = 300. On failure
// *value is left alone, but `at` has already moved.
bool readVarint(const uint8_t*& at, const uint8_t* end, uint64_t* value)
{
    uint64_t result = 0;
    // The shift reaches 63 at the tenth byte, the longest form a 64-bit varint takes; a tenth byte
    // that still has its continuation bit set makes the read fail.
    for (int shift = 0; shift < 64; shift += 7) {
        if (at == end) return false;
        uint8_t byte = *at++;
        result |= static_cast<uint64_t>(byte & 0x7f) << shift;
        if (!(byte & 0x80)) {
            *value = result;
            return true;
        }
    }
    return false;
}

void writeVarint(std::string* out, uint64_t value)
{
    // Zero skips the loop and still produces one byte, as a varint needs.
    while (value >= 0x80) {
        out->push_back(static_cast<char>((value & 0x7f) | 0x80));
        value >>= 7;
    }
    out->push_back(static_cast<char>(value));
}

// Values where handlers' arithmetic and bounds go wrong: signs, widths, counts a loop could trust.
const uint64_t kEdgeVarints[] = {0,
                                 1,
                                 2,
                                 3,
                                 7,
                                 12,
                                 0x7f,
                                 0x80,
                                 0xff,
                                 255,
                                 256,
                                 999,
                                 1000,
                                 1001,
                                 9300,
                                 10000,
                                 65535,
                                 65536,
                                 100000,
                                 200000,
                                 1700000000,
                                 0x7fffffff,
                                 0x80000000,
                                 0xffffffff,
                                 static_cast<uint64_t>(-1),
                                 static_cast<uint64_t>(-2),
                                 static_cast<uint64_t>(static_cast<int64_t>(INT_MIN)),
                                 1ull << 40,
                                 0x7fffffffffffffffull};

// Texts that a server or a file could put where a name, a path or a markup string is read.
const char* const kHostileTexts[] = {"",
                                     "a",
                                     "../../../../etc/passwd",
                                     "/etc/passwd",
                                     "..\\..\\windows\\win.ini",
                                     "res/../../secret.png",
                                     "head1001.png",
                                     "nosuch_frame.png",
                                     "%s%s%s%n%n",
                                     "<font color='#ff0000' size='99999'>red</font>",
                                     "<img src='../x.png'/>",
                                     "[color=ff0000]x[/color]",
                                     "\n\n\r\t",
                                     "\xff\xfe\xfd",
                                     "\xe4\xb8",
                                     "\xe4\xb8\xad\xe6\x96\x87",
                                     "${host}",
                                     "http://example.invalid/p.zip",
                                     "https://127.0.0.1:1/../p.zip",
                                     "1;2;3:4",
                                     "-1"};

// All randomness comes from the one seeded generator, so the same message, room and seed repeat
// the same change.
struct Mutator {
    std::minstd_rand rng;
    size_t budget;  // bytes the result may grow by

    explicit Mutator(unsigned seed, size_t room) : rng(seed), budget(room) {}

    // Zero is accepted and gives 0, which avoids a division by zero.
    unsigned pick(unsigned n) { return n ? static_cast<unsigned>(rng() % n) : 0; }

    std::string hostileText()
    {
        // One time in eight the text is a run of one letter, 1 to 4096 long, to exercise length
        // handling.
        if (pick(8) == 0) return std::string(1 + pick(4096), static_cast<char>('A' + pick(26)));
        return kHostileTexts[pick(sizeof(kHostileTexts) / sizeof(kHostileTexts[0]))];
    }

    // Replaces the value but keeps number and type, so the field still goes out under its old tag.
    // The fixed-width cases overwrite bytes in place and rely on read() having stored exactly 4 or
    // 8 of them.
    void changeValue(Field& f)
    {
        switch (f.type) {
        case kVarint:
            // One time in four the old value moves by -2 to 2, wrapping as unsigned: 0 less 2
            // becomes 2^64 - 2.
            if (pick(4) == 0)
                f.varint += static_cast<uint64_t>(static_cast<int64_t>(pick(5)) - 2);
            else
                f.varint = kEdgeVarints[pick(sizeof(kEdgeVarints) / sizeof(kEdgeVarints[0]))];
            break;
        case kFixed32: {
            const float floats[] = {0.0f, -0.0f, 1e30f, -1e30f, 1.0f / 0.0f, 0.0f / 0.0f, 1e-40f};
            float v = floats[pick(7)];
            std::memcpy(&f.bytes[0], &v, 4);
            break;
        }
        case kFixed64: {
            const double doubles[] = {0.0, -1.0, 1e300, 1.0 / 0.0, 0.0 / 0.0};
            double v = doubles[pick(5)];
            std::memcpy(&f.bytes[0], &v, 8);
            break;
        }
        case kLength: {
            std::string text = hostileText();
            // The new text may use the old bytes' space plus the budget: with 3 old bytes and a
            // budget of 10 it is cut at 13, and 10 are charged. A shorter text charges nothing and
            // gives nothing back.
            if (text.size() > f.bytes.size() + budget) text.resize(f.bytes.size() + budget);
            budget -= std::min(budget, text.size() > f.bytes.size() ? text.size() - f.bytes.size() : 0);
            f.bytes = text;
            break;
        }
        }
    }

    // Counts the tag and any length prefix as well as the value: field 1 holding "abc" takes 1 + 1
    // + 3 = 5 bytes.
    size_t encodedSize(const Field& f)
    {
        std::string out;
        writeVarint(&out, (static_cast<uint64_t>(f.number) << 3) | f.type);
        if (f.type == kVarint) writeVarint(&out, f.varint);
        if (f.type == kLength) writeVarint(&out, f.bytes.size());
        return out.size() + (f.type == kVarint ? 0 : f.bytes.size());
    }

    // Grows the field's number into a longer repeated run (or a lone field into a repeated one).
    void grow(std::vector<Field>& fields, size_t index)
    {
        const size_t one = encodedSize(fields[index]);
        size_t copies = pick(3) == 0 ? 1 + pick(1000) : 1 + pick(16);
        // With a budget of 10 and a field of 3 bytes, at most 3 copies are added and 9 bytes
        // charged; a budget smaller than the field adds none.
        if (one) copies = std::min(copies, budget / one);
        fields.insert(fields.begin() + index + 1, copies, fields[index]);
        budget -= copies * one;
    }

    // Drops the field, or every field of its number (an emptied repeated field).
    static void drop(std::vector<Field>& fields, size_t index, bool all)
    {
        if (!all) {
            fields.erase(fields.begin() + index);
            return;
        }
        // Copied out first, because remove_if moves elements over one another while the predicate
        // is still comparing.
        const uint32_t number = fields[index].number;
        fields.erase(
            std::remove_if(fields.begin(), fields.end(), [number](const Field& f) { return f.number == number; }),
            fields.end());
    }

    // One change somewhere in the message, nested messages included; false when nothing changed.
    bool change(std::vector<Field>& fields, int depth)
    {
        if (fields.empty()) return false;
        const size_t index = pick(static_cast<unsigned>(fields.size()));
        Field& f = fields[index];
        // Wire data does not tell a nested message from a string, so two times in three the bytes
        // are tried as a message. Empty or unreadable bytes fall through to the changes below, and
        // the depth limit bounds the recursion.
        if (f.type == kLength && depth < kMaxDepth && pick(3) != 0) {
            std::vector<Field> inner;
            if (!f.bytes.empty() && read(reinterpret_cast<const uint8_t*>(f.bytes.data()), f.bytes.size(), &inner)) {
                if (change(inner, depth + 1)) {
                    // The parent's length prefix needs no update here, since write() computes it
                    // from the new bytes.
                    f.bytes = write(inner);
                    return true;
                }
            }
        }
        // Out of eight draws, three change the value, two repeat the field, and one each drops,
        // swaps or inserts.
        switch (pick(8)) {
        case 0:
        case 1:
        case 2:
            changeValue(f);
            return true;
        case 3:
        case 4:
            grow(fields, index);
            return true;
        case 5:
            drop(fields, index, pick(2) == 0);
            return true;
        case 6: {
            const size_t other = pick(static_cast<unsigned>(fields.size()));
            // Order can matter even between fields of one number: protobuf parsers keep the last
            // value of a non-repeated scalar field.
            std::swap(fields[index], fields[other]);
            return true;
        }
        default: {
            // A field number the message may not know, or a known one with the wrong wire type.
            Field extra;
            extra.number = pick(2) ? f.number : 1 + pick(40);
            extra.type = pick(2) ? kVarint : kLength;
            extra.varint = kEdgeVarints[pick(sizeof(kEdgeVarints) / sizeof(kEdgeVarints[0]))];
            if (extra.type == kLength) extra.bytes = hostileText().substr(0, budget);
            // This comes after the last use of `f`, because inserting can move the vector's
            // storage and leave that reference dangling.
            fields.insert(fields.begin() + index, extra);
            return true;
        }
        }
    }
};

}  // namespace

// Each field gets its own copy of its bytes, so the source buffer may change afterwards. Empty
// input succeeds with no fields; on failure the list may hold the fields read so far.
bool read(const uint8_t* data, size_t size, std::vector<Field>* fields)
{
    fields->clear();
    const uint8_t* at = data;
    const uint8_t* end = data + size;
    while (at < end) {
        uint64_t key = 0;
        if (!readVarint(at, end, &key)) return false;
        Field f;
        f.number = static_cast<uint32_t>(key >> 3);
        // The range is tested on the 64-bit key, since the narrowed number could wrap into a valid
        // one: 2^32 + 1 would pass as field 1.
        if (f.number == 0 || (key >> 3) > 0x1fffffff) return false;
        switch (key & 7) {
        case kVarint:
            f.type = kVarint;
            if (!readVarint(at, end, &f.varint)) return false;
            break;
        case kFixed64:
        case kFixed32: {
            f.type = static_cast<WireType>(key & 7);
            const size_t width = f.type == kFixed64 ? 8 : 4;
            if (static_cast<size_t>(end - at) < width) return false;
            f.bytes.assign(reinterpret_cast<const char*>(at), width);
            at += width;
            break;
        }
        case kLength: {
            f.type = kLength;
            uint64_t length = 0;
            // The length is compared with the bytes left before it is narrowed or added to the
            // pointer, so a huge value cannot wrap past the check.
            if (!readVarint(at, end, &length) || length > static_cast<uint64_t>(end - at)) return false;
            f.bytes.assign(reinterpret_cast<const char*>(at), static_cast<size_t>(length));
            at += length;
            break;
        }
        default:
            return false;
        }
        fields->push_back(std::move(f));
    }
    return true;
}

// Fields keep their order, but varints come out in their shortest form, so 81 00 is rewritten as
// 01 and an unchanged message may still differ in bytes.
std::string write(const std::vector<Field>& fields)
{
    std::string out;
    for (const Field& f : fields) {
        writeVarint(&out, (static_cast<uint64_t>(f.number) << 3) | f.type);
        if (f.type == kVarint) {
            writeVarint(&out, f.varint);
            continue;
        }
        if (f.type == kLength) writeVarint(&out, f.bytes.size());
        out += f.bytes;
    }
    return out;
}

bool mutate(std::string* message, size_t maxSize, unsigned seed)
{
    std::vector<Field> fields;
    if (!read(reinterpret_cast<const uint8_t*>(message->data()), message->size(), &fields)) return false;
    Mutator m(seed, maxSize > message->size() ? maxSize - message->size() : 0);
    // An empty message has nothing to change, so it gains one varint field of value 1; number 3,
    // for instance, is written as 18 01.
    if (fields.empty()) {
        Field f;
        f.number = 1 + m.pick(12);
        f.varint = 1;
        fields.push_back(f);
    } else if (!m.change(fields, 0)) {
        return false;
    }
    std::string out = write(fields);
    // The budget is only an estimate: a nested message growing from 127 to 128 bytes also needs a
    // second length byte in its parent. This check is what holds the limit.
    if (out.size() > maxSize) return false;
    message->swap(out);
    return true;
}

// The buffer must have room for maxSize bytes, not just size. A result of 0 also arises when the
// change dropped the last field.
size_t mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed)
{
    std::string message(reinterpret_cast<const char*>(data), size);
    if (!mutate(&message, maxSize, seed)) return 0;
    std::memcpy(data, message.data(), message.size());
    return message.size();
}

}  // namespace fuzzwire
