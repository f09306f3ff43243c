// Feeds arbitrary bytes to the credential-store reader as a store file: whatever entries it reads
// must write out and read back the same, with nothing unreadable the second time.
#include "host/FileCredentialStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string content(reinterpret_cast<const char*>(data), size);
    std::map<std::string, std::string> secrets;
    host::FileCredentialStore::parse(content, &secrets);
    size_t bytes = 0;
    for (const auto& entry : secrets) {
        if (entry.first.empty()) std::abort();
        bytes += entry.first.size() + entry.second.size();
    }
    if (bytes * 2 > size) std::abort();
    std::map<std::string, std::string> again;
    if (host::FileCredentialStore::parse(host::FileCredentialStore::format(secrets), &again) != 0 || again != secrets)
        std::abort();
    return 0;
}
