// The input of the dispatch targets: received messages one after another, each a record of its wire
// id (one byte, the index of its type name), its payload length (two bytes, little-endian) and the
// payload. A short tail is ignored. The custom mutator keeps this shape: it changes one record's
// payload field by field (WireMutator), its id, or the records' order and number, and leaves the rest
// to libFuzzer's own byte mutations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzwire {

// The largest payload a record holds (its two length bytes).
constexpr size_t kMaxPayload = 0xffff;

struct Record {
    int id = 0;
    std::string payload;
};

std::vector<Record> readRecords(const uint8_t* data, size_t size);
std::string writeRecords(const std::vector<Record>& records);
// One record as bytes.
std::string writeRecord(int id, const std::string& payload);

// libFuzzer's custom mutator over records: the new size (at most maxSize).
size_t mutateRecords(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

}  // namespace fuzzwire
