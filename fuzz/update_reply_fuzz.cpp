// Feeds arbitrary bytes as the update server's reply and takes its package URL apart as the update
// dialog does: the local file name is the URL's tail after its last '/', and a name that passes the
// file-name check stays one plain name inside the download folder; only HTTPS URLs are fetched.
#include "core/GameAssetsEntryName.h"
#include "core/GameAssetsManager.h"
#include "msg_update.pb.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    qv::rsp_update reply;
    if (!reply.ParseFromArray(data, static_cast<int>(size))) return 0;
    const std::string url = reply.has_downurl() ? reply.downurl() : std::string();
    const std::string name = GameAssetsEntryName::fileNameOfUrl(url);
    if (name.size() > url.size() || url.compare(url.size() - name.size(), name.size(), name) != 0) std::abort();
    if (name.find('/') != std::string::npos) std::abort();
    if (GameAssetsEntryName::isSafeFileName(name)) {
        if (name.empty() || name == "." || name == ".." || name.find('\\') != std::string::npos) std::abort();
        for (unsigned char c : name)
            if (c < 0x20 || c == 0x7f) std::abort();
    }
    const bool secure = url.size() >= 8 && (url[0] | 0x20) == 'h' && (url[1] | 0x20) == 't' && (url[2] | 0x20) == 't' &&
                        (url[3] | 0x20) == 'p' && (url[4] | 0x20) == 's' && url.compare(5, 3, "://") == 0;
    if (GameAssetsManager::isUrlAllowed(url, false) != secure) std::abort();
    if (secure && !GameAssetsManager::isUrlAllowed(url, true)) std::abort();
    return 0;
}
