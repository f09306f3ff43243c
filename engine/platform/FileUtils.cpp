/*
 * Finds, reads, writes and removes files with POSIX calls, behind one shared object built on first
 * use. Lookups by name go through fullPathForFilename(), which tries the search paths in order,
 * and readFile() and isFileExist() rest on it; writes, removals and folder creation take the path
 * as given. Search entries are stored already joined to the resource root, so relative entries
 * added before a change of root keep the old one. writeFileAtomic() and isTemporaryOf() share one
 * naming scheme for temporaries, so a change to one needs the same change in the other.
 */
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/Log.h"

namespace engine {
namespace {

// Audio preloads and downloads ask for the instance from their own threads, so the first
// creation is guarded: two threads racing here would each build one and leak the loser.
std::atomic<FileUtils*> g_fileUtils{nullptr};
std::mutex g_fileUtilsCreation;

bool isAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}

std::string withTrailingSeparator(std::string path)
{
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

bool isRegularFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// write() may take fewer bytes than asked, so the loop moves on by what was taken until nothing is
// left. A false result can leave part of the data in the file.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The folder part of `path` ("." when it has none).
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    // A slash at index 0 needs its own case, as substr(0, 0) would be empty: "/x" gives "/", while
    // "a/b" gives "a".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether `name` is `base` + ".tmp" + a process id + "." + a counter, as writeFileAtomic names its
// temporaries; the process id goes to `pid`.
bool isTemporaryOf(const std::string& name, const std::string& base, long* pid)
{
    // With base "a.plist", the name "a.plist.tmp4210.7" passes and gives pid 4210;
    // "a.plist.tmp4210." and "a.plist.tmp4210.7x" are refused.
    const std::string prefix = base + ".tmp";
    if (name.compare(0, prefix.size(), prefix) != 0) return false;
    const char* at = name.c_str() + prefix.size();
    char* end = nullptr;
    // strtol() would also accept leading blanks or a sign, so the first character must be a digit.
    if (*at < '0' || *at > '9') return false;
    long id = std::strtol(at, &end, 10);
    if (*end != '.' || end[1] < '0' || end[1] > '9') return false;
    for (const char* c = end + 1; *c; ++c)
        if (*c < '0' || *c > '9') return false;
    *pid = id;
    return true;
}

}  // namespace

FileUtils* FileUtils::getInstance()
{
    // The acquire pairs with the release store below, so a thread that sees the pointer also sees
    // the finished object; the usual call takes no lock.
    FileUtils* instance = g_fileUtils.load(std::memory_order_acquire);
    if (instance) return instance;
    std::lock_guard<std::mutex> lock(g_fileUtilsCreation);
    // Looked at again under the lock: another thread may have built the instance while this one
    // waited.
    instance = g_fileUtils.load(std::memory_order_relaxed);
    if (!instance) {
        instance = new FileUtils();
        g_fileUtils.store(instance, std::memory_order_release);
    }
    return instance;
}

// Pointers handed out earlier dangle after this; the next getInstance() builds a fresh object with
// default settings.
void FileUtils::destroyInstance()
{
    std::lock_guard<std::mutex> lock(g_fileUtilsCreation);
    delete g_fileUtils.exchange(nullptr, std::memory_order_acq_rel);
}

FileUtils::FileUtils()
{
    m_searchPaths.push_back(m_resourceRoot);
}

// With root "/app/", an empty path gives "/app/", "res" gives "/app/res/" and "/dl" gives "/dl/".
std::string FileUtils::normalizedSearchPath(const std::string& path) const
{
    if (path.empty()) return m_resourceRoot;
    if (isAbsolute(path)) return withTrailingSeparator(path);
    return m_resourceRoot + withTrailingSeparator(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths)
{
    // Built aside first: `paths` may be this very list (a caller that edits getSearchPaths()).
    std::vector<std::string> entries;
    entries.reserve(paths.size());
    for (const std::string& p : paths) entries.push_back(normalizedSearchPath(p));
    m_searchPaths = std::move(entries);
}

void FileUtils::addSearchPath(const std::string& path, bool front)
{
    std::string entry = normalizedSearchPath(path);
    if (front) {
        m_searchPaths.insert(m_searchPaths.begin(), entry);
    } else {
        m_searchPaths.push_back(entry);
    }
}

void FileUtils::setResourceRoot(const std::string& root)
{
    // Kept because the loop below must recognise entries equal to the former root after the member
    // has changed. Longer entries, such as the old root plus "res/", are left as they are.
    std::string old = m_resourceRoot;
    // A relative root is taken from the working folder now, so that the search paths built from it
    // are absolute and setting them again does not put the root in front a second time.
    std::string absolute = root;
    if (!root.empty() && !isAbsolute(root)) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof(cwd))) absolute = withTrailingSeparator(cwd) + root;
    }
    m_resourceRoot = withTrailingSeparator(absolute);
    for (std::string& p : m_searchPaths) {
        if (p == old) p = m_resourceRoot;
    }
}

std::string FileUtils::fullPathForFilename(const std::string& name) const
{
    if (name.empty()) return std::string();
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    for (const std::string& dir : m_searchPaths) {
        std::string candidate = dir + name;
        if (isRegularFile(candidate)) return candidate;
    }
    return std::string();
}

bool FileUtils::isFileExist(const std::string& name) const
{
    return !fullPathForFilename(name).empty();
}

bool FileUtils::isDirectoryExist(const std::string& path) const
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FileUtils::getWritablePath()
{
    // Worked out once and kept, even when the folder could not be created, so later calls neither
    // retry nor log again. Setting an empty path brings this default back.
    if (m_writablePath.empty()) {
        std::string base;
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && isAbsolute(xdg)) {
            base = xdg;
        } else if (const char* home = std::getenv("HOME"); home && isAbsolute(home)) {
            base = std::string(home) + "/.local/share";
        } else {
            base = "/tmp";
        }
        m_writablePath = withTrailingSeparator(base) + "qvclient/";
        if (!createDirectory(m_writablePath, 0700)) log("FileUtils: cannot create %s", m_writablePath.c_str());
    }
    return m_writablePath;
}

void FileUtils::setWritablePath(const std::string& path)
{
    m_writablePath = withTrailingSeparator(path);
}

bool FileUtils::readFile(const std::string& name, std::string* contents) const
{
    std::string path = fullPathForFilename(name);
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    // Collected aside, so *contents is untouched when a later read fails.
    std::string data;
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        data.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    if (contents) *contents = std::move(data);
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name) const
{
    std::string contents;
    if (!readFile(name, &contents)) return std::string();
    return contents;
}

bool FileUtils::writeFileAtomic(const std::string& path, const std::string& contents) const
{
    if (path.empty() || path.back() == '/') {
        log("FileUtils: cannot write to \"%s\"", path.c_str());
        return false;
    }
    // Unique per write, so two writers of one file never share a temporary.
    static std::atomic<unsigned> counter{0};
    // Placed beside the target, since rename() cannot cross filesystems. A first write of
    // "a.plist" by process 4210 uses "a.plist.tmp4210.0".
    std::string temp = path + ".tmp" + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok;
    if (m_failWrites > 0) {
        --m_failWrites;
        writeAll(fd, contents.data(), contents.size() / 2);
        ok = false;
    } else {
        // The data must be on disk before the rename; otherwise a crash could leave the new name
        // on an incomplete file.
        ok = writeAll(fd, contents.data(), contents.size()) && ::fsync(fd) == 0;
    }
    // close() can report a write error that came late, so its result counts; it must also run when
    // `ok` is already false, to release the descriptor.
    if (::close(fd) != 0) ok = false;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        log("FileUtils: writing %s failed; the previous file is kept", path.c_str());
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself reaches the disk only with its folder.
    int dirFd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the new file is in place, so a folder that cannot be opened or synced does not turn
    // the result into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

int FileUtils::removeStaleTemporaries(const std::string& path) const
{
    std::string folder = folderOf(path);
    size_t slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) return 0;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(d)) {
        long pid = 0;
        std::string name = entry->d_name;
        if (!isTemporaryOf(name, base, &pid)) continue;
        // Another running process may be writing its temporary; ours (writes run on the main thread,
        // which is here) and those of ended processes are stale.
        bool otherWriter = pid != ::getpid() && pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
        // kill() with signal 0 only tests for the process; EPERM means it exists but belongs to
        // another user.
        if (otherWriter) continue;
        if (::unlink((folder + "/" + name).c_str()) == 0) ++removed;
    }
    ::closedir(d);
    if (removed) log("FileUtils: removed %d stale temporary files of %s", removed, path.c_str());
    return removed;
}

// Walks the path one separator at a time: "/a/b" gives an empty part, which is skipped, then "/a",
// then "/a/b". Parents get the same mode as the last folder.
bool FileUtils::createDirectory(const std::string& path, unsigned mode) const
{
    if (path.empty()) return false;
    // Never group- or world-writable, whatever was asked.
    mode_t safeMode = static_cast<mode_t>(mode & 0755);
    std::string partial;
    size_t pos = 0;
    while (pos <= path.size()) {
        size_t next = path.find('/', pos);
        if (next == std::string::npos) next = path.size();
        partial = path.substr(0, next);
        pos = next + 1;
        if (partial.empty() || isDirectoryExist(partial)) continue;
        // EEXIST is let through because another process may have made the folder since the check;
        // if a plain file holds the name instead, a later step returns false.
        if (::mkdir(partial.c_str(), safeMode) != 0 && errno != EEXIST) {
            log("FileUtils: cannot create folder %s: %s", partial.c_str(), std::strerror(errno));
            return false;
        }
    }
    return isDirectoryExist(path);
}

bool FileUtils::removeFile(const std::string& path) const
{
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    log("FileUtils: cannot remove %s: %s", path.c_str(), std::strerror(errno));
    return false;
}

bool FileUtils::removeDirectory(const std::string& path) const
{
    std::string dir = path;
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    struct stat st;
    // lstat() does not follow symbolic links: a link to a folder is itself unlinked and the
    // folder's contents stay.
    if (::lstat(dir.c_str(), &st) != 0) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return removeFile(dir);
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* entry = ::readdir(d)) {
            std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            std::string child = dir + "/" + name;
            struct stat cs;
            if (::lstat(child.c_str(), &cs) == 0 && S_ISDIR(cs.st_mode)) {
                // Results of single removals are not checked: anything left behind makes the
                // rmdir() below fail, and that decides the answer.
                removeDirectory(child);
            } else {
                ::unlink(child.c_str());
            }
        }
        ::closedir(d);
    }
    if (::rmdir(dir.c_str()) == 0) return true;
    log("FileUtils: cannot remove folder %s: %s", dir.c_str(), std::strerror(errno));
    return false;
}

}  // namespace engine
