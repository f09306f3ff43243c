// Feeds arbitrary header lines and a status to the downloader's response check: a body is taken as
// the rest of the package only from a 206 that resumes exactly where the local file ends, or as
// the whole package from a 200, never otherwise.
#include "core/GameAssetsResponse.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6) return 0;
    // Two bytes of status (0 to 999), four of local file size, then header lines.
    long status = ((data[0] << 8) | data[1]) % 1000;
    long long local = 0;
    for (int i = 2; i < 6; ++i) local = (local << 8) | data[i];
    std::string_view text(reinterpret_cast<const char*>(data + 6), size - 6);
    GameAssetsResponse response;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
        response.onHeader(line);
        long long start = GameAssetsResponse::parseContentRangeStart(line);
        if (start < -1) std::abort();
        text.remove_prefix(line.size());
    }
    GameAssetsResponse::Verdict verdict = response.decide(status, local);
    if (verdict == GameAssetsResponse::TAKE &&
        !((status == 206 && response.contentRangeStart() == local) || (status == 200 && local == 0)))
        std::abort();
    if (verdict == GameAssetsResponse::RESTART && !(status == 200 && local > 0)) std::abort();
    return 0;
}
