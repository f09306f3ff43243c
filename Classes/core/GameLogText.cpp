/*
 * Renders arbitrary bytes as printable ASCII, one input byte at a time, so that binary or
 * hostile-looking text cannot break up a log line.
 */
#include "core/GameLogText.h"

std::string GameLogText::escape(const void* data, size_t length, size_t maxShown)
{
    static const char kHex[] = "0123456789abcdef";
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    size_t shown = length < maxShown ? length : maxShown;
    std::string out;
    out.reserve(shown + 8);
    for (size_t i = 0; i < shown; ++i) {
        unsigned char c = bytes[i];
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            // The high nibble picks the first digit: byte 0x0a becomes \x0a.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    if (length > shown) out += "...";
    return out;
}
