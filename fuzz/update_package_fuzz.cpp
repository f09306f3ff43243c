// Unpacks a resource package in memory and checks what reaches the sink: every path is one the
// storage folder can safely hold, and no file or package passes its size limit. An input whose first
// byte is even is taken as the zip itself; otherwise the rest lists entries ("name\0content\0"
// repeated) that are zipped first (stored), so that names reach the unpacker in a well-formed archive.
#include "core/GameAssetsEntryName.h"
#include "core/GameAssetsUnzip.h"
#include "engine/Log.h"

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The same two limits go to the unpacker and are checked again in the sink: 1 << 20 is 1,048,576
// bytes for one file and 4 << 20 is 4,194,304 for the package.
const uint64_t kMaxEntry = 1 << 20;
const uint64_t kMaxTotal = 4 << 20;

// Accepts everything it is offered, so it never makes the unpacker stop early, and calls abort
// when a rule is broken, which the fuzzer reports as a crash.
class CheckingSink : public GameAssetsUnzipSink {
public:
    bool makeFolder(const std::string& relative) override
    {
        check(relative);
        return true;
    }
    bool openFile(const std::string& relative) override
    {
        check(relative);
        // m_file counts one file at a time, so an open before the previous close breaks the
        // contract.
        if (m_open) std::abort();
        m_open = true;
        m_file = 0;
        return true;
    }
    bool write(const char*, size_t size) override
    {
        if (!m_open) std::abort();
        m_file += size;
        m_total += size;
        // The sizes are added before the comparison: a file of exactly 1,048,576 bytes passes, and
        // the write that brings one byte more aborts.
        if (m_file > kMaxEntry || m_total > kMaxTotal) std::abort();
        return true;
    }
    bool closeFile() override
    {
        if (!m_open) std::abort();
        m_open = false;
        return true;
    }
    uint64_t total() const { return m_total; }

private:
    static void check(const std::string& relative)
    {
        if (!GameAssetsEntryName::isSafe(relative.c_str(), relative.size())) std::abort();
    }

    bool m_open = false;
    uint64_t m_file = 0;
    uint64_t m_total = 0;
};

// Zip fields are little-endian: 0x0102 is appended as the bytes 02 01, and bits above the lowest
// 16 are dropped.
void put16(std::string& out, uint32_t value)
{
    out.push_back(static_cast<char>(value & 0xff));
    out.push_back(static_cast<char>((value >> 8) & 0xff));
}

// The low half goes first, so 0x04034b50 becomes 50 4b 03 04, the "PK" mark of a local file
// header.
void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

// A zip of stored entries, each "name\0content\0" of `rest`.
std::string makeZip(const std::string& rest)
{
    std::string zip, central;
    uint32_t count = 0;
    size_t at = 0;
    // The end record holds the entry count in 16 bits, hence the stop at 0xffff.
    while (at < rest.size() && count < 0xffff) {
        size_t nameEnd = rest.find('\0', at);
        if (nameEnd == std::string::npos) nameEnd = rest.size();
        std::string name = rest.substr(at, nameEnd - at);
        // A name that runs to the end of the input has no zero byte to skip and gets empty
        // content. "a\0hi\0b" gives "a" holding "hi", then "b" holding nothing.
        size_t contentStart = nameEnd < rest.size() ? nameEnd + 1 : nameEnd;
        size_t contentEnd = rest.find('\0', contentStart);
        if (contentEnd == std::string::npos) contentEnd = rest.size();
        std::string content = rest.substr(contentStart, contentEnd - contentStart);
        at = contentEnd + 1;
        uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
        // Taken before the local header is appended, because the central record must point at that
        // header's first byte.
        uint32_t offset = static_cast<uint32_t>(zip.size());
        put32(zip, 0x04034b50);
        put16(zip, 10);
        put16(zip, 0);
        put16(zip, 0);  // stored
        put32(zip, 0);
        put32(zip, crc);
        put32(zip, static_cast<uint32_t>(content.size()));
        put32(zip, static_cast<uint32_t>(content.size()));
        put16(zip, static_cast<uint32_t>(name.size()));
        put16(zip, 0);
        zip += name + content;
        put32(central, 0x02014b50);
        put16(central, 20);
        put16(central, 10);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, crc);
        put32(central, static_cast<uint32_t>(content.size()));
        put32(central, static_cast<uint32_t>(content.size()));
        put16(central, static_cast<uint32_t>(name.size()));
        put32(central, 0);  // extra and comment lengths
        put32(central, 0);  // disk number and internal attributes
        put32(central, 0);  // external attributes
        put32(central, offset);
        central += name;
        ++count;
    }
    // Must be read before the directory is appended, or the end record would point past it.
    uint32_t centralOffset = static_cast<uint32_t>(zip.size());
    zip += central;
    put32(zip, 0x06054b50);
    put32(zip, 0);
    put16(zip, count);
    put16(zip, count);
    put32(zip, static_cast<uint32_t>(central.size()));
    put32(zip, centralOffset);
    put16(zip, 0);
    return zip;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    if (size == 0) return 0;
    std::string package;
    // A zip begins with 'P', 0x50, which is even, so real archives take the raw branch without a
    // prefix byte.
    if (data[0] % 2 == 1) {
        package = makeZip(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        package.assign(reinterpret_cast<const char*>(data), size);
    }
    GameAssetsUnzip::Limits limits;
    limits.maxEntryBytes = kMaxEntry;
    limits.maxTotalBytes = kMaxTotal;
    GameAssetsUnzip unzip(limits, [](const std::string& name) { return name.find(".so") != std::string::npos; });
    CheckingSink sink;
    GameAssetsManager::ErrorCode error = GameAssetsManager::UNCOMPRESS;
    bool ok = unzip.unpackMemory(package.data(), package.size(), &sink, error);
    // Must hold after a failed unpack too: bytes written before the failure count on both sides.
    if (unzip.totalBytes() != sink.total()) std::abort();
    // error starts as UNCOMPRESS, so a failure that leaves it untouched aborts here.
    if (!ok && error == GameAssetsManager::UNCOMPRESS) std::abort();
    return 0;
}
