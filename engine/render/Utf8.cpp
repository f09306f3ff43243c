/*
 * Decodes in one forward pass that checks a whole sequence before accepting it; after a bad one it
 * steps a single byte, so a valid character right behind is still found.
 */
#include "engine/render/Utf8.h"

namespace engine {

std::u32string decodeUtf8(const std::string& text)
{
    static const char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    std::u32string out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        unsigned c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // A sequence cut off by the end of the text fails here, before its missing bytes would be
        // read.
        bool ok = extra >= 0 && i + static_cast<size_t>(extra) < n;
        char32_t cp = ok ? (extra == 0 ? c : c & (0x3Fu >> extra)) : 0;
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned next = s[i + k];
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, surrogates and values past 0x10FFFF: C0 80 decodes to 0, below
        // kMin[1] = 0x80.
        if (ok) ok = cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace engine
