/*
 * Keeps secrets as hex lines in one file, with a copy in m_secrets. store, read and remove each
 * take m_mutex and call loadOnce first. The two that write change a copy of the map, pass it to
 * writeFile and swap it in only on success, so a failed write leaves memory as it was. While the
 * file cannot be read, m_loaded stays false, writes are refused and the next call tries again.
 */
#include "host/FileCredentialStore.h"

#include "engine/Log.h"
#include "host/HostSettings.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

// First line of a store file. parse also accepts a file without it and then reads the first line
// as an entry.
constexpr const char* kHeader = "qvcred 1";

// Hex contains neither space nor newline, so any bytes fit the "key secret" line format: "a b"
// becomes 612062.
std::string toHex(const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    // unsigned char keeps bytes from 0x80 up positive; a negative value would index outside
    // kDigits.
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "4a" gives 4 * 16 + 10 = 74, the letter J. Empty input is valid and gives an empty string; after
// a failure `out` may hold the part decoded so far.
bool fromHex(const std::string& hex, std::string& out)
{
    if (hex.size() % 2) return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = hexDigit(hex[i]), lo = hexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
    }
    return true;
}

// Creates every missing folder of `dir` owner-only.
bool makeFolders(const std::string& dir)
{
    if (dir.empty()) return true;
    struct stat st;
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    size_t slash = dir.find_last_of('/');
    // Parents come first; the recursion ends at a folder that exists or at a path with no further
    // slash to cut.
    if (slash != std::string::npos && slash > 0 && !makeFolders(dir.substr(0, slash))) return false;
    // EEXIST is accepted because another process may create the folder after the stat above.
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

// "/x/credentials" gives "/x", "/credentials" gives "/", and a bare "credentials" gives ".".
std::string folderOf(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        // A write may take fewer bytes than asked, so the rest is tried again. Zero counts as
        // failure, which keeps the loop from spinning.
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileCredentialStore::FileCredentialStore(std::string path) : m_path(std::move(path)) {}

std::string FileCredentialStore::defaultPath()
{
    return HostSettings::configFolder() + "/credentials";
}

// The caller must hold m_mutex.
void FileCredentialStore::loadOnce()
{
    if (m_loaded) return;
    // A write cut short by a crash left part of the secrets in its temporary file.
    if (::unlink((m_path + ".tmp").c_str()) == 0)
        engine::log("credential store: removed the stale temporary file of %s", m_path.c_str());
    int fd = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is a valid empty store, so later writes are allowed.
        if (errno == ENOENT) {
            m_loaded = true;
        } else {
            // Not loaded: writes are refused too, so secrets we could not read are never overwritten.
            engine::log("credential store: cannot read %s: %s", m_path.c_str(), std::strerror(errno));
        }
        return;
    }
    struct stat st;
    // 077 masks the group and other bits: 0644 leaves 044 and is tightened to 0600.
    if (fstat(fd, &st) == 0 && (st.st_mode & 077)) {
        engine::log("credential store: %s was open to other users; now owner-only", m_path.c_str());
        fchmod(fd, 0600);
    }
    std::string content;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0) {
            if (errno == EINTR) continue;
            engine::log("credential store: cannot read %s: %s", m_path.c_str(), std::strerror(errno));
            ::close(fd);
            // m_loaded is still false and nothing was parsed, so a half-read file is never taken
            // for the whole.
            return;
        }
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);

    int bad = parse(content, &m_secrets);
    if (bad) engine::log("credential store: %s has %d unreadable entries, skipped", m_path.c_str(), bad);
    m_loaded = true;
}

// The line "61 7a" yields key "a" with secret "z". An empty secret is allowed, an empty key counts
// as unreadable, and the last of several lines with the same key wins.
int FileCredentialStore::parse(const std::string& content, std::map<std::string, std::string>* secrets)
{
    int bad = 0;
    size_t pos = 0;
    bool first = true;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        if (end == std::string::npos) end = content.size();
        std::string line = content.substr(pos, end - pos);
        pos = end + 1;
        if (first) {
            first = false;
            if (line == kHeader) continue;
        }
        if (line.empty()) continue;
        size_t space = line.find(' ');
        std::string key, secret;
        if (space == std::string::npos || !fromHex(line.substr(0, space), key) ||
            !fromHex(line.substr(space + 1), secret) || key.empty()) {
            ++bad;
            continue;
        }
        (*secrets)[key] = secret;
    }
    return bad;
}

std::string FileCredentialStore::format(const std::map<std::string, std::string>& secrets)
{
    std::string content = std::string(kHeader) + "\n";
    for (const auto& entry : secrets) content += toHex(entry.first) + " " + toHex(entry.second) + "\n";
    return content;
}

bool FileCredentialStore::writeFile(const std::map<std::string, std::string>& secrets)
{
    std::string folder = folderOf(m_path);
    if (!makeFolders(folder)) {
        engine::log("credential store: cannot create %s: %s", folder.c_str(), std::strerror(errno));
        return false;
    }
    std::string content = format(secrets);

    // A fixed temporary name: a crash leaves at most one stale file, which the next write replaces.
    std::string temp = m_path + ".tmp";
    ::unlink(temp.c_str());
    // O_EXCL makes the open fail if anything has reappeared under the name, so the secrets go only
    // into a file created here.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::log("credential store: cannot write %s: %s", temp.c_str(), std::strerror(errno));
        return false;
    }
    size_t half = content.size() / 2;
    bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, content.data(), half);
    if (ok && m_midWriteHook) m_midWriteHook();
    // The data must be on disk before the rename, or a crash could leave the final name on
    // incomplete content.
    ok = ok && writeAll(fd, content.data() + half, content.size() - half) && fsync(fd) == 0;
    // Saved now because close may change errno before it is logged.
    int error = errno;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(temp.c_str(), m_path.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        engine::log("credential store: cannot write %s: %s", m_path.c_str(), std::strerror(error));
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. Failure is ignored, since
    // the new file is already in place.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

bool FileCredentialStore::store(const std::string& key, const std::string& secret)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadOnce();
    if (!m_loaded || key.empty()) return false;
    auto next = m_secrets;
    next[key] = secret;
    if (!writeFile(next)) return false;
    m_secrets.swap(next);
    return true;
}

std::optional<std::string> FileCredentialStore::read(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadOnce();
    // After a failed load the map is empty, so the caller gets nothing, as for an unknown key.
    auto it = m_secrets.find(key);
    if (it == m_secrets.end()) return std::nullopt;
    return it->second;
}

bool FileCredentialStore::remove(const std::string& key)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    loadOnce();
    if (!m_loaded) return false;
    // An absent key counts as removed, without rewriting the file.
    if (m_secrets.count(key) == 0) return true;
    auto next = m_secrets;
    next.erase(key);
    if (!writeFile(next)) return false;
    m_secrets.swap(next);
    return true;
}

}  // namespace host
