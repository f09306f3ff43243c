// Feeds arbitrary bytes to the property-list reader; whatever it accepts must write out and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Value root;
    std::string error;
    if (!engine::Plist::parse(text, &root, &error)) {
        // A refusal always says why, and leaves nothing behind.
        if (error.empty() || !root.isNull()) std::abort();
        return 0;
    }
    engine::Value again;
    if (!engine::Plist::parse(engine::Plist::toXml(root), &again, &error)) std::abort();
    return 0;
}
