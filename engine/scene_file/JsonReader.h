// A strict JSON reader (RFC 8259) with a nesting limit, for files the engine reads from disk.
#pragma once

#include "engine/scene_file/JsonValue.h"

#include <cstddef>
#include <string>

namespace engine {

class JsonReader {
public:
    // Deeper nesting is refused, so hostile input can't exhaust the stack.
    static constexpr int kMaxDepth = 128;

    // Parses the whole of `text` into `out`. On failure returns false, leaves `out` null and
    // fills `error` with the reason and `offset` with the byte where reading stopped.
    static bool parse(const std::string& text, JsonValue& out, std::string& error, size_t& offset);
};

}  // namespace engine
