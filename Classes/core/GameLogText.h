// Makes outside bytes fit for a log line: a short prefix with everything unprintable escaped.
#pragma once

#include <cstddef>
#include <string>

class GameLogText {
public:
    // At most `maxShown` bytes of `data`, printable ASCII as is, a backslash doubled and any
    // other byte as "\xNN"; "..." follows when the data was longer.
    static std::string escape(const void* data, size_t length, size_t maxShown = 48);
    static std::string escape(const std::string& text, size_t maxShown = 96)
    {
        return escape(text.data(), text.size(), maxShown);
    }

    GameLogText() = delete;
};
