// Feeds arbitrary bytes to the text-table parser; every entry it makes must hold a readable text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/CommStr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CommStrArray array;
    CommStr::parseTable(reinterpret_cast<const char*>(data), size, &array);
    size_t total = 0;
    for (const auto& entry : array) {
        const char* text = entry->getString();
        if (!text) std::abort();
        total += std::strlen(text);
    }
    if (total > size) std::abort();
    return 0;
}
