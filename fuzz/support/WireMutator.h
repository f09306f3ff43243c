// A mutator for protocol messages on the wire, for the fuzz build only: it reads a payload as tags,
// varints, fixed-width values and length-delimited fields (nested messages found by trying to read
// a field's bytes the same way), changes one field's value to an edge case, grows or empties a
// repeated field, or puts a hostile string in a text field, and writes the message out again. Most
// results still parse as their type, so the inputs reach the handlers instead of the parser's refusals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzwire {

enum WireType { kVarint = 0, kFixed64 = 1, kLength = 2, kFixed32 = 5 };

// One field as it stands on the wire; `value` holds the varint, or the raw bytes of the others.
struct Field {
    uint32_t number = 0;
    WireType type = kVarint;
    uint64_t varint = 0;
    std::string bytes;
};

// The payload's fields in order; false when it is not well-formed wire data (groups included: the
// protocol has none).
bool read(const uint8_t* data, size_t size, std::vector<Field>* fields);
std::string write(const std::vector<Field>& fields);

// Mutates the message in data[0, size) in place, within maxSize bytes; the new size, or 0 when the
// bytes are not wire data or the result would not fit (the caller mutates them another way).
size_t mutate(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

// The same on a string, for callers that build inputs of their own; false when nothing was done.
bool mutate(std::string* message, size_t maxSize, unsigned seed);

}  // namespace fuzzwire
