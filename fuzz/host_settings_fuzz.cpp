// Feeds arbitrary bytes to the host-settings reader as a settings file: every value it keeps comes
// from one "key = value" line, trimmed, and reads back through the typed getters without harm.
#include "engine/Log.h"
#include "host/HostSettings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    static const host::HostSettings defaults;
    host::HostSettings settings(defaults);
    settings.loadText(text, "fuzz");
    // Keys the program reads at start, whatever the file made of them.
    const char* keys[] = {"login_server",      "login_port",     "update_server",   "update_port",
                          "update_allow_http", "update_ca_file", "answer_delay_ms", "apk_version"};
    for (const char* key : keys) {
        std::string value = settings.get(key);
        if (value.size() > size && value != defaults.get(key)) std::abort();
        if (!value.empty() && (value.front() == ' ' || value.back() == ' ' || value.back() == '\r')) std::abort();
        (void)settings.getInt(key, 7);
    }
    return 0;
}
