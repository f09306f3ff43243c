// Unpacks a downloaded resource package and checks that nothing is written outside the storage
// folder, whatever the entry names say. An input whose first byte is even is taken as the zip
// itself; otherwise the rest lists entries ("name\0content\0" repeated) that are zipped first,
// so that names reach the unpacker in a well-formed archive.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "core/GameAssetsManager.h"

#include "engine/Log.h"
#include <minizip/zip.h>

namespace {

namespace fs = std::filesystem;

const std::string& root()
{
    static const std::string path = [] {
        char pattern[] = "/tmp/qvfuzz-package-XXXXXX";
        const char* made = mkdtemp(pattern);
        if (!made) std::abort();
        engine::setLogSink([](const std::string&) {});
        return std::string(made);
    }();
    return path;
}

void writeZip(const std::string& path, const uint8_t* data, size_t size)
{
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return;
    std::string rest(reinterpret_cast<const char*>(data), size);
    size_t at = 0;
    while (at < rest.size()) {
        size_t nameEnd = rest.find('\0', at);
        if (nameEnd == std::string::npos) nameEnd = rest.size();
        std::string name = rest.substr(at, nameEnd - at);
        size_t contentStart = nameEnd < rest.size() ? nameEnd + 1 : nameEnd;
        size_t contentEnd = rest.find('\0', contentStart);
        if (contentEnd == std::string::npos) contentEnd = rest.size();
        zip_fileinfo info{};
        if (zipOpenNewFileInZip64(zip, name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 1, 0) ==
            ZIP_OK) {
            zipWriteInFileInZip(zip, rest.data() + contentStart, static_cast<unsigned>(contentEnd - contentStart));
            zipCloseFileInZip(zip);
        }
        at = contentEnd + 1;
    }
    zipClose(zip, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;  // an empty package would be fetched, not unpacked
    // Deep inside the root, so an entry that climbs a few levels still lands where this looks.
    const fs::path store = fs::path(root()) / "1" / "2" / "3" / "store";
    std::error_code ec;
    fs::remove_all(store, ec);
    fs::create_directories(store);
    const std::string package = (store / "p.zip").string();
    if (data[0] % 2 == 1) {
        writeZip(package, data + 1, size - 1);
    } else if (FILE* file = std::fopen(package.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    std::uintmax_t packageSize = fs::file_size(package, ec);
    if (ec || packageSize == 0) return 0;
    {
        // Nothing listens on port 1: the package is complete on disk, so no transfer starts.
        GameAssetsManager manager("http://127.0.0.1:1/p.zip", store.c_str());
        manager.setZipFileName("p.zip");
        manager.setTotalSize(static_cast<int>(packageSize));
        manager.update();
        while (manager.isRunning()) std::this_thread::yield();
    }
    for (fs::path level = store.parent_path();; level = level.parent_path()) {
        for (const fs::directory_entry& entry : fs::directory_iterator(level)) {
            if (entry.path() != store && !(store.string().rfind(entry.path().string() + "/", 0) == 0)) std::abort();
        }
        if (level == fs::path(root())) break;
    }
    return 0;
}
