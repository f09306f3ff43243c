// Walks the entries of a resource package (a zip on disk or in memory) in archive order, checks each
// entry's name and size, and hands folders and file contents to a sink. Nothing here touches the disk
// but the reading of a package given by path, so the same walk runs over a staging folder or in memory.
#pragma once

#include "core/GameAssetsManager.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// Receives what the walk takes out of a package. Paths are relative, '/'-separated, already checked.
class GameAssetsUnzipSink {
public:
    virtual ~GameAssetsUnzipSink() = default;
    // A folder entry, or a folder that a file's path names; false fails the walk (code 8).
    virtual bool makeFolder(const std::string& relative) = 0;
    // Starts a file; false fails the walk (code 9).
    virtual bool openFile(const std::string& relative) = 0;
    // Appends to the open file; false fails the walk (code 9).
    virtual bool write(const char* data, size_t size) = 0;
    // Ends the open file (also after a failure); false fails the walk (code 9).
    virtual bool closeFile() = 0;
};

class GameAssetsUnzip {
public:
    // What a package may unpack to. An entry larger than maxEntryBytes, a package whose entries add up
    // to more than maxTotalBytes, and an entry whose content differs in size from what the archive says
    // are refused (code 9) as soon as they show.
    struct Limits {
        uint64_t maxEntryBytes = 64ull << 20;
        uint64_t maxTotalBytes = 1ull << 30;
    };

    // Whether the first bytes look like a zip: "P" or "p", then "K" second or "k" third.
    static bool looksLikeZip(const unsigned char* head, size_t length);

    // `skip` (may be empty) names entries that are left out with one log line; `cancelled` (may be
    // null) stops the walk between blocks, returning false without an error code.
    GameAssetsUnzip(const Limits& limits, std::function<bool(const std::string&)> skip,
                    const std::atomic<bool>* cancelled = nullptr);

    // Walks the zip at `path` (shown as `path` in log lines). False with `out` set on the first
    // failure; the sink then holds whatever came before.
    bool unpackFile(const std::string& path, GameAssetsUnzipSink* sink, GameAssetsManager::ErrorCode& out);
    // The same over `size` bytes at `data`, which stay the caller's.
    bool unpackMemory(const void* data, size_t size, GameAssetsUnzipSink* sink, GameAssetsManager::ErrorCode& out);

    // Bytes handed to the sink by the last walk.
    uint64_t totalBytes() const { return m_total; }

private:
    bool walk(void* zip, const std::string& shownName, GameAssetsUnzipSink* sink, GameAssetsManager::ErrorCode& out);
    bool entry(void* zip, const std::string& name, uint64_t declared, GameAssetsUnzipSink* sink,
               GameAssetsManager::ErrorCode& out);
    bool folders(const std::string& name, GameAssetsUnzipSink* sink, GameAssetsManager::ErrorCode& out);
    bool cancelled() const { return m_cancelled && m_cancelled->load(); }

    Limits m_limits;
    std::function<bool(const std::string&)> m_skip;
    const std::atomic<bool>* m_cancelled;
    uint64_t m_total = 0;
};
