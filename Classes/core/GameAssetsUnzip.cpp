/*
 * Walks a zip archive with minizip and hands its entries to a sink as folders, opened files,
 * blocks of data and closes. unpackFile and unpackMemory differ in how they open the archive; both
 * then run walk, which checks each name and calls entry to make the folders and copy the content.
 * m_total carries the copied bytes from entry to entry. The first failure ends the walk with out
 * set, while a cancelled run returns false and leaves out untouched. What the sink has already
 * received is not undone here.
 */
#include "core/GameAssetsUnzip.h"

#include "core/GameAssetsEntryName.h"
#include "core/GameLogText.h"
#include "engine/Log.h"

#include <cstring>

#include <minizip/unzip.h>

namespace {

// Names of up to 511 bytes are accepted, since minizip adds the terminating null only when there
// is room for it.
const size_t kEntryNameBuffer = 512;
const size_t kCopyBlock = 8192;

// A package held in memory, read through minizip's file functions.
struct MemoryPackage {
    const unsigned char* data = nullptr;
    uint64_t size = 0;
    // The read position stays between 0 and size: memoryRead clamps and memorySeek refuses to pass
    // the end. That keeps size - at from wrapping around.
    uint64_t at = 0;
};

// The opaque pointer doubles as the stream, so the position is shared and only one archive can be
// open on a package at a time. Modes other than plain reading are refused.
voidpf ZCALLBACK memoryOpen(voidpf opaque, const void* /*name*/, int mode)
{
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ) return nullptr;
    auto* package = static_cast<MemoryPackage*>(opaque);
    package->at = 0;
    return package;
}

uLong ZCALLBACK memoryRead(voidpf /*opaque*/, voidpf stream, void* buffer, uLong size)
{
    auto* package = static_cast<MemoryPackage*>(stream);
    uint64_t left = package->size - package->at;
    // A request past the end is cut short: with 100 bytes left, asking for 8192 returns 100, and
    // the next call returns 0.
    uLong n = left < size ? static_cast<uLong>(left) : size;
    if (n) std::memcpy(buffer, package->data + package->at, n);
    package->at += n;
    return n;
}

uLong ZCALLBACK memoryWrite(voidpf, voidpf, const void*, uLong)
{
    // Zero bytes written tells minizip that the write failed, as the package is read-only.
    return 0;
}

ZPOS64_T ZCALLBACK memoryTell(voidpf /*opaque*/, voidpf stream)
{
    return static_cast<MemoryPackage*>(stream)->at;
}

long ZCALLBACK memorySeek(voidpf /*opaque*/, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* package = static_cast<MemoryPackage*>(stream);
    uint64_t base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        base = 0;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        base = package->at;
        break;
    case ZLIB_FILEFUNC_SEEK_END:
        base = package->size;
        break;
    default:
        return -1;
    }
    // Compares without adding base and offset, so a huge offset can't wrap around. With size 100
    // and base 40, offset 60 tests 40 > 40 and lands exactly at the end, while offset 61 tests 40
    // > 39 and is refused.
    if (offset > package->size || base > package->size - offset) return -1;
    package->at = base + offset;
    return 0;
}

int ZCALLBACK memoryClose(voidpf, voidpf)
{
    // The package is a local variable of unpackMemory, so there is nothing to free.
    return 0;
}

int ZCALLBACK memoryError(voidpf, voidpf)
{
    return 0;
}

}  // namespace

bool GameAssetsUnzip::looksLikeZip(const unsigned char* head, size_t length)
{
    return length >= 3 && (head[0] == 'P' || head[0] == 'p') && (head[1] == 'K' || head[2] == 'k');
}

// An empty skip function skips nothing. The cancel flag is held by pointer and must outlive this
// object.
GameAssetsUnzip::GameAssetsUnzip(const Limits& limits, std::function<bool(const std::string&)> skip,
                                 const std::atomic<bool>* cancelled)
    : m_limits(limits), m_skip(std::move(skip)), m_cancelled(cancelled)
{
}

bool GameAssetsUnzip::unpackFile(const std::string& path, GameAssetsUnzipSink* sink, GameAssetsManager::ErrorCode& out)
{
    unzFile zip = unzOpen64(path.c_str());
    if (!zip) {
        engine::log("can not open downloaded zip file %s", GameLogText::escape(path).c_str());
        out = GameAssetsManager::OPEN_ZIP;
        return false;
    }
    bool ok = walk(zip, path, sink, out);
    unzClose(zip);
    return ok;
}

bool GameAssetsUnzip::unpackMemory(const void* data, size_t size, GameAssetsUnzipSink* sink,
                                   GameAssetsManager::ErrorCode& out)
{
    // The archive handle refers to this local through functions.opaque, so it has to be closed
    // before the return. The caller's bytes are not copied and must stay valid during the call.
    MemoryPackage package;
    package.data = static_cast<const unsigned char*>(data);
    package.size = size;
    zlib_filefunc64_def functions;
    functions.zopen64_file = memoryOpen;
    functions.zread_file = memoryRead;
    functions.zwrite_file = memoryWrite;
    functions.ztell64_file = memoryTell;
    functions.zseek64_file = memorySeek;
    functions.zclose_file = memoryClose;
    functions.zerror_file = memoryError;
    functions.opaque = &package;
    unzFile zip = unzOpen2_64("memory", &functions);
    if (!zip) {
        engine::log("can not open downloaded zip file %s", "memory");
        out = GameAssetsManager::OPEN_ZIP;
        return false;
    }
    bool ok = walk(zip, "memory", sink, out);
    unzClose(zip);
    return ok;
}

bool GameAssetsUnzip::walk(void* handle, const std::string& shownName, GameAssetsUnzipSink* sink,
                           GameAssetsManager::ErrorCode& out)
{
    unzFile zip = static_cast<unzFile>(handle);
    m_total = 0;
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        engine::log("can not read file global info of %s", GameLogText::escape(shownName).c_str());
        out = GameAssetsManager::READ_GLOBAL_INFO;
        return false;
    }
    engine::log("start uncompressing");
    // minizip opens an archive positioned on its first entry, so the loop handles the current
    // entry first and steps on at the end.
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        if (cancelled()) return false;
        char name[kEntryNameBuffer];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            engine::log("can not read file info");
            out = GameAssetsManager::READ_FILE_INFO;
            return false;
        }
        // Capped because an over-long name fills the buffer without a terminating null: a 600-byte
        // name is logged by its first 512 bytes and then refused.
        size_t nameLength = info.size_filename < sizeof name ? info.size_filename : sizeof name;
        // The sink uses the name as a relative path, so it is checked before anything acts on it.
        if (info.size_filename >= sizeof name || !GameAssetsEntryName::isSafe(name, nameLength)) {
            engine::log("can not read file info: unsafe entry name %s", GameLogText::escape(name, nameLength).c_str());
            out = GameAssetsManager::READ_FILE_INFO;
            return false;
        }
        std::string entryName(name, nameLength);
        if (m_skip && m_skip(entryName)) {
            engine::log("skipped native library %s", GameLogText::escape(entryName).c_str());
        } else if (!entry(zip, entryName, info.uncompressed_size, sink, out)) {
            return false;
        }
        // No step after the last entry, where unzGoToNextFile reports the end of the list, which
        // would look like a failure.
        if (i + 1 < global.number_entry && unzGoToNextFile(zip) != UNZ_OK) {
            engine::log("can not read next file");
            out = GameAssetsManager::UNCOMPRESS_ENTRY;
            return false;
        }
    }
    engine::log("end uncompressing");
    return true;
}

// For "a/b/c.png" this makes "a" and then "a/b", parents first, and leaves the last part to entry.
bool GameAssetsUnzip::folders(const std::string& name, GameAssetsUnzipSink* sink, GameAssetsManager::ErrorCode& out)
{
    // Folders named by the entry's path are made even when the zip has no entries for them.
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1)) {
        // Passes over empty path parts: "a//b" makes "a" once.
        if (slash == 0 || name[slash - 1] == '/') continue;
        std::string folder = name.substr(0, slash);
        if (!sink->makeFolder(folder)) {
            engine::log("can not create directory %s", GameLogText::escape(folder).c_str());
            out = GameAssetsManager::CREATE_DIRECTORY;
            return false;
        }
    }
    return true;
}

bool GameAssetsUnzip::entry(void* handle, const std::string& name, uint64_t declared, GameAssetsUnzipSink* sink,
                            GameAssetsManager::ErrorCode& out)
{
    unzFile zip = static_cast<unzFile>(handle);
    std::string shown = GameLogText::escape(name);
    if (!folders(name, sink, out)) return false;
    // A trailing slash marks a folder entry, which the call above has already made.
    if (name.back() == '/') return true;
    // Sizes are checked against what the archive says before anything is written, and the content
    // against that size while it is written, so a package can't fill the disk past its limits.
    if (declared > m_limits.maxEntryBytes || declared > m_limits.maxTotalBytes - m_total) {
        engine::log("can not uncompress %s: %llu bytes, over the limit (%llu per file, %llu in all)", shown.c_str(),
                    static_cast<unsigned long long>(declared), static_cast<unsigned long long>(m_limits.maxEntryBytes),
                    static_cast<unsigned long long>(m_limits.maxTotalBytes));
        out = GameAssetsManager::UNCOMPRESS_ENTRY;
        return false;
    }
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        engine::log("can not open file %s", shown.c_str());
        out = GameAssetsManager::UNCOMPRESS_ENTRY;
        return false;
    }
    // Opened after the archive entry, so an entry that minizip can't open leaves no empty file in
    // the sink.
    if (!sink->openFile(name)) {
        engine::log("can not open destination file %s", shown.c_str());
        unzCloseCurrentFile(zip);
        out = GameAssetsManager::UNCOMPRESS_ENTRY;
        return false;
    }
    char buffer[kCopyBlock];
    int read = 0;
    bool written = true;
    bool tooLong = false;
    uint64_t copied = 0;
    // The checks below rely on the last value of read: 0 at the end of the entry, negative for a
    // minizip error, positive when the loop stopped early.
    while (!cancelled() && (read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0) {
        // Tested before the write. With 10000 bytes declared, a first block of 8192 passes, and
        // the second may then bring at most 1808.
        if (static_cast<uint64_t>(read) > declared - copied) {
            tooLong = true;
            break;
        }
        copied += static_cast<uint64_t>(read);
        if (!sink->write(buffer, static_cast<size_t>(read))) {
            written = false;
            break;
        }
    }
    // The file is closed after a failed write too. The result counts, because buffered data may
    // fail to reach the disk only at this point.
    if (!sink->closeFile()) written = false;
    int closed = unzCloseCurrentFile(zip);
    // copied never exceeds declared, which was at most maxTotalBytes - m_total. The sum therefore
    // stays within maxTotalBytes, and that subtraction can't wrap around for the next entry.
    m_total += copied;
    // Has to precede the checks below: a run cancelled before the first read leaves read and
    // copied at 0, which would pass for a size mismatch.
    if (cancelled()) return false;
    if (!written) {
        engine::log("can not write destination file %s", shown.c_str());
        out = GameAssetsManager::UNCOMPRESS_ENTRY;
        return false;
    }
    // The short case asks for read == 0 because a negative read also leaves copied short, and that
    // is reported below with minizip's own code.
    if (tooLong || (read == 0 && copied != declared)) {
        engine::log("can not uncompress %s: its size differs from the %llu bytes the package gives", shown.c_str(),
                    static_cast<unsigned long long>(declared));
        out = GameAssetsManager::UNCOMPRESS_ENTRY;
        return false;
    }
    // A damaged entry shows as a read error, or as a CRC mismatch once it is read to its end.
    int error = read < 0 ? read : closed;
    if (error != UNZ_OK) {
        engine::log("can not read zip file %s, error code is %d", shown.c_str(), error);
        out = GameAssetsManager::UNCOMPRESS_ENTRY;
        return false;
    }
    return true;
}
