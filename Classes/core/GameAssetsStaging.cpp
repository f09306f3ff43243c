/*
 * Installs a package in two phases: entries are written below a sibling staging folder, then
 * renamed one by one into the storage folder. The calls run begin, then the sink methods for the
 * entries, then commit or discard. The marker file divides the phases: without it recover deletes
 * the staging folder, with it the storage folder may already hold some of the new files, so
 * recover carries out the remaining renames.
 */
#include "core/GameAssetsStaging.h"

#include "core/GameLogText.h"
#include "engine/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Drops trailing slashes so that a suffix joins the folder's own name: "/data/res/" becomes
// "/data/res", which leads to "/data/res.unpack/". A lone "/" is kept.
std::string withoutSlash(const std::string& path)
{
    std::string base = path;
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base;
}

std::string parentOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Syncing a file doesn't make its name durable; the folder that holds the name has to be synced
// too. This is best effort, and a failure is not reported.
void syncFolder(const std::string& folder)
{
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool exists(const std::string& path)
{
    // symlink_status doesn't follow links, so a dangling link counts as existing too.
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

void removeAll(const std::string& path)
{
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) engine::log("can not remove %s: %s", GameLogText::escape(path).c_str(), ec.message().c_str());
}

struct StagedEntry {
    std::string relative;
    bool folder = false;
};

// Every entry below `staging`, parents before their children.
bool listStaged(const std::string& staging, std::vector<StagedEntry>* entries)
{
    std::error_code ec;
    fs::recursive_directory_iterator it(staging, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        fs::file_status status = it->symlink_status(typeError);
        StagedEntry entry;
        // Relative to the staging folder, so the same string can be appended to either root.
        entry.relative = it->path().lexically_relative(staging).generic_string();
        entry.folder = fs::is_directory(status);
        entries->push_back(entry);
    }
    if (ec) engine::log("can not read %s: %s", GameLogText::escape(staging).c_str(), ec.message().c_str());
    return !ec;
}

}  // namespace

// Both names lie in the storage folder's parent, normally on the same filesystem, which rename
// needs in order to move a file without copying it.
GameAssetsStaging::GameAssetsStaging(const std::string& storagePath)
    : m_storage(storagePath), m_staging(withoutSlash(storagePath) + ".unpack/"),
      m_marker(withoutSlash(storagePath) + ".unpack.whole")
{
}

GameAssetsStaging::~GameAssetsStaging()
{
    if (m_file) fclose(m_file);
}

bool GameAssetsStaging::begin()
{
    // Recovery goes first: a marked staging folder may hold files that the storage folder still
    // lacks, and removing it straight away would lose them.
    recover(m_storage);
    removeAll(m_staging);
    if (!GameAssetsManager::createDirectory(withoutSlash(m_staging).c_str())) {
        engine::log("can not create directory %s", GameLogText::escape(m_staging).c_str());
        return false;
    }
    return true;
}

void GameAssetsStaging::discard()
{
    if (m_file) {
        fclose(m_file);
        m_file = nullptr;
    }
    removeAll(m_staging);
    ::unlink(m_marker.c_str());
}

bool GameAssetsStaging::makeFolder(const std::string& relative)
{
    return GameAssetsManager::createDirectory((m_staging + relative).c_str());
}

bool GameAssetsStaging::openFile(const std::string& relative)
{
    if (m_file) fclose(m_file);
    m_file = fopen((m_staging + relative).c_str(), "w");
    return m_file != nullptr;
}

bool GameAssetsStaging::write(const char* data, size_t size)
{
    return m_file && fwrite(data, 1, size, m_file) == size;
}

bool GameAssetsStaging::closeFile()
{
    if (!m_file) return false;
    // On disk before the marker can say the package is whole.
    bool ok = fflush(m_file) == 0 && fsync(fileno(m_file)) == 0;
    // fclose stands left of && so that it runs even after a failed flush or sync; the other way
    // round the handle would leak.
    ok = fclose(m_file) == 0 && ok;
    m_file = nullptr;
    return ok;
}

bool GameAssetsStaging::commit(GameAssetsManager::ErrorCode& out)
{
    std::vector<StagedEntry> entries;
    if (!listStaged(m_staging, &entries)) {
        out = GameAssetsManager::UNCOMPRESS_ENTRY;
        return false;
    }
    // Everything is checked before anything moves, so a package that can't go in changes nothing.
    for (const StagedEntry& entry : entries) {
        std::error_code ec;
        // fs::status follows links, so a link to a folder counts as a folder here.
        fs::file_status target = fs::status(m_storage + entry.relative, ec);
        if (entry.folder && fs::exists(target) && !fs::is_directory(target)) {
            engine::log("can not create directory %s", GameLogText::escape(m_storage + entry.relative).c_str());
            out = GameAssetsManager::CREATE_DIRECTORY;
            return false;
        }
        if (!entry.folder && fs::is_directory(target)) {
            engine::log("can not open destination file %s", GameLogText::escape(m_storage + entry.relative).c_str());
            out = GameAssetsManager::UNCOMPRESS_ENTRY;
            return false;
        }
    }
    // The marker stays empty, as its presence alone carries the meaning.
    int fd = ::open(m_marker.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool marked = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    // Nothing has moved yet, so the marker is taken back; a leftover would make the next recover
    // carry out a move that was reported as failed.
    if (!marked) {
        engine::log("can not write %s", GameLogText::escape(m_marker).c_str());
        ::unlink(m_marker.c_str());
        out = GameAssetsManager::UNCOMPRESS_ENTRY;
        return false;
    }
    // The marker's name must be on disk before the first rename. Otherwise a power cut could leave
    // a half-moved package without a marker, and recover would delete the rest of it.
    syncFolder(parentOf(m_marker));
    if (!moveAll(m_staging, m_storage)) {
        out = GameAssetsManager::UNCOMPRESS_ENTRY;
        return false;
    }
    syncFolder(withoutSlash(m_storage));
    removeAll(m_staging);
    ::unlink(m_marker.c_str());
    return true;
}

// Can be run again after a partial move: files already renamed are no longer listed, and existing
// folders count as made. Folders come before their contents, so a file's target folder exists when
// its turn comes. rename replaces an older file of the same name in one step.
bool GameAssetsStaging::moveAll(const std::string& staging, const std::string& storage)
{
    std::vector<StagedEntry> entries;
    if (!listStaged(staging, &entries)) return false;
    for (const StagedEntry& entry : entries) {
        std::string target = storage + entry.relative;
        if (entry.folder) {
            if (!GameAssetsManager::createDirectory(target.c_str())) {
                engine::log("can not create directory %s", GameLogText::escape(target).c_str());
                return false;
            }
        } else if (::rename((staging + entry.relative).c_str(), target.c_str()) != 0) {
            engine::log("can not move %s into place", GameLogText::escape(target).c_str());
            return false;
        }
    }
    return true;
}

void GameAssetsStaging::recover(const std::string& storagePath)
{
    // Built only to derive the paths; the constructor touches no file.
    GameAssetsStaging staging(storagePath);
    if (exists(staging.m_marker)) {
        // The package came out whole and its move was cut short: finish it.
        engine::log("finishing the move of an unpacked package into %s", GameLogText::escape(storagePath).c_str());
        // A marker without a staging folder means that only the clean-up was cut short, so just
        // the marker has to go. If the move fails again, this returns with both left in place.
        if (exists(staging.m_staging) && !moveAll(staging.m_staging, staging.m_storage)) return;
        removeAll(staging.m_staging);
        ::unlink(staging.m_marker.c_str());
        return;
    }
    if (exists(staging.m_staging)) {
        engine::log("removed the unfinished unpack %s", GameLogText::escape(staging.m_staging).c_str());
        removeAll(staging.m_staging);
    }
}
