// Records of received messages.
#include "fuzz/support/MessageRecords.h"

#include <algorithm>

namespace fuzzwire {

namespace {
// Converts between the flat fuzz input and a list of records, reading and writing the same three
// header bytes: id, low length byte, high length byte.
constexpr size_t kHeader = 3;
}  // namespace

std::vector<Record> readRecords(const uint8_t* data, size_t size)
{
    std::vector<Record> records;
    size_t at = 0;
    while (size - at >= kHeader) {
        Record r;
        r.id = data[at];
        // Header bytes 05 02 01 give id 5 and length 0x0102, or 258.
        const size_t length = data[at + 1] | (static_cast<size_t>(data[at + 2]) << 8);
        at += kHeader;
        // A payload cut short ends the reading, and the records before it are kept.
        if (length > size - at) break;
        r.payload.assign(reinterpret_cast<const char*>(data + at), length);
        at += length;
        records.push_back(std::move(r));
    }
    return records;
}

std::string writeRecord(int id, const std::string& payload)
{
    // Longer payloads are truncated so that the length fits its two bytes.
    const size_t length = std::min(payload.size(), kMaxPayload);
    std::string out;
    out.push_back(static_cast<char>(id));
    out.push_back(static_cast<char>(length & 0xff));
    out.push_back(static_cast<char>(length >> 8));
    out.append(payload, 0, length);
    return out;
}

std::string writeRecords(const std::vector<Record>& records)
{
    std::string out;
    for (const Record& r : records) out += writeRecord(r.id, r.payload);
    return out;
}

}  // namespace fuzzwire
