/*
 * Downloads a zip or apk package on a worker thread, continuing a partial file where it can, and
 * unpacks a zip into the storage folder. update() checks the URL and starts the worker;
 * downloadAndUncompress() then runs downLoad() and, for a zip, uncompress(). The worker reports
 * progress, success and errors as messages given to m_helper. m_cancelled is the stop signal the
 * curl callback and the unzipper watch, and m_running keeps a second worker from starting.
 * Settings the worker reads should be in place before update().
 */
#include "core/GameAssetsManager.h"

#include "core/GameAssetsEntryName.h"
#include "core/GameAssetsManagerDelegateProtocol.h"
#include "core/GameAssetsManagerHelper.h"
#include "core/GameAssetsResponse.h"
#include "core/GameAssetsStaging.h"
#include "core/GameAssetsUnzip.h"
#include "core/GameLogText.h"
#include "engine/Log.h"
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

#include <curl/curl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kUserAgent =
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36";
const long kDefaultConnectTimeoutSeconds = 60;

std::once_flag g_curlInit;
// Guards the two defaults below. Each manager copies them when it is built, so a later change
// reaches only managers made after it.
std::mutex g_defaultsMutex;
std::string g_defaultCaFile;
bool g_defaultPlainHttpAllowed = false;

// Flushes first, because fstat() doesn't see bytes still in the stdio buffer. Gives -1 on failure.
long long fileSize(FILE* file)
{
    struct stat info;
    if (fflush(file) != 0 || fstat(fileno(file), &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

}  // namespace

// The state of one download attempt. It lives on downLoad()'s stack, and the curl callbacks reach
// it through their user pointer while curl_easy_perform() runs.
struct GameAssetsManager::Transfer {
    GameAssetsManager* manager = nullptr;
    CURL* curl = nullptr;
    FILE* file = nullptr;
    std::string path;
    GameAssetsResponse response;
    bool checked = false;  // the final response's status was looked at
    long status = 0;
    bool refused = false;  // its body is not the package
    bool writeFailed = false;
    bool tooLong = false;  // more arrived than the package's announced size
    // Bytes stored by this attempt, without those already on disk (m_downloadedBefore).
    long long written = 0;

    // Decides from the status of the response whose body starts arriving whether it is the package.
    bool acceptResponse()
    {
        checked = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        long long before = static_cast<long long>(manager->m_downloadedBefore);
        switch (response.decide(status, before)) {
        case GameAssetsResponse::TAKE:
            return true;
        case GameAssetsResponse::RESTART:
            // The server ignored the range and sends the whole package: start the file again.
            engine::log("download restarts from the beginning: the server sent the whole package");
            // The file is open in append mode, so after the cut the next write lands at offset 0.
            // If the cut fails the response is refused, since the whole package would be added
            // behind the old part.
            if (fflush(file) != 0 || ftruncate(fileno(file), 0) != 0) return false;
            // Progress and the size limit must now count from zero as well.
            manager->m_downloadedBefore = 0;
            return true;
        case GameAssetsResponse::REFUSE:
            break;
        }
        if (status == 206) {
            engine::log("download refused: the server resumed at %lld instead of %lld", response.contentRangeStart(),
                        before);
        } else {
            engine::log("download refused: HTTP status %ld", status);
        }
        return false;
    }

    size_t onData(const char* data, size_t bytes)
    {
        // Decided once, on the first piece of body, before a byte of it can reach the file.
        if (!checked) refused = !acceptResponse();
        // Returning less than was offered makes libcurl abort the transfer with a write error.
        if (refused) return 0;
        // Refused as soon as it passes the announced size, so a lying server can't fill the disk.
        long long total = manager->m_totalSize;
        // Read after acceptResponse(), which may just have reset it to 0.
        long long before = static_cast<long long>(manager->m_downloadedBefore);
        // With 1000 announced, 400 on disk before and 500 written, 100 bytes still fit, so a piece
        // of 101 is refused.
        if (total > 0 && static_cast<long long>(bytes) > total - before - written) {
            tooLong = true;
            return 0;
        }
        if (fwrite(data, 1, bytes, file) != bytes) {
            writeFailed = true;
            return 0;
        }
        written += static_cast<long long>(bytes);
        return bytes;
    }

    int onProgress(curl_off_t dltotal, curl_off_t dlnow)
    {
        GameAssetsManager* m = manager;
        // A nonzero return aborts the transfer; this is how cancel() stops a running download.
        if (m->m_cancelled.load()) return 1;
        // Before the size is known there is no percentage to report.
        if (dltotal <= 0) return 0;
        // libcurl counts only this request, so the resumed part is added to both sides: 400 on
        // disk and 300 of 600 received give 700 / 1000, or 70%.
        double done = static_cast<double>(dlnow) + m->m_downloadedBefore;
        double total = static_cast<double>(dltotal) + m->m_downloadedBefore;
        int percent = static_cast<int>(done / total * 100.0);
        // libcurl calls this often; only a changed percentage produces a message.
        if (percent == m->m_curPercent.load()) return 0;
        m->m_curPercent.store(percent);
        // The message carries the byte count; the percentage is kept in m_curPercent.
        m->postMessage(2, static_cast<int>(done));
        engine::log("downloading... %d%%", percent);
        return 0;
    }

    // libcurl's callbacks; the user data is the transfer.
    static size_t GameAssetsManagerWriteFunc(char* data, size_t size, size_t count, void* userdata)
    {
        return static_cast<Transfer*>(userdata)->onData(data, size * count);
    }

    static size_t GameAssetsManagerHeaderFunc(char* data, size_t size, size_t count, void* userdata)
    {
        static_cast<Transfer*>(userdata)->response.onHeader(std::string_view(data, size * count));
        // Any other count would make libcurl abort the transfer.
        return size * count;
    }

    static int GameAssetsManagerProgressFunc(void* clientp, curl_off_t dltotal, curl_off_t dlnow,
                                             curl_off_t /*ultotal*/, curl_off_t /*ulnow*/)
    {
        return static_cast<Transfer*>(clientp)->onProgress(dltotal, dlnow);
    }
};

GameAssetsManager::GameAssetsManager(const char* packageUrl, const char* storagePath)
    : m_packageUrl(packageUrl ? packageUrl : ""), m_soTypeName(".so")
{
    // Global curl setup must come before the first easy handle and run once, however many managers
    // are built and on whatever threads.
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    setStoragePath(storagePath);
    {
        std::lock_guard<std::mutex> lock(g_defaultsMutex);
        m_caFile = g_defaultCaFile;
        m_plainHttpAllowed = g_defaultPlainHttpAllowed;
    }
    // The starting limits are those of a fresh Limits; setUnpackLimits() replaces them.
    GameAssetsUnzip::Limits limits;
    m_maxEntryBytes = limits.maxEntryBytes;
    m_maxTotalBytes = limits.maxTotalBytes;
    // Done here, before this manager can start an unpack of its own in the same folder.
    recoverUnpack(m_storagePath);
    m_helper = new Helper(this);
}

void GameAssetsManager::setDefaultCaFile(const std::string& path)
{
    std::lock_guard<std::mutex> lock(g_defaultsMutex);
    g_defaultCaFile = path;
}

void GameAssetsManager::setDefaultPlainHttpAllowed(bool allowed)
{
    std::lock_guard<std::mutex> lock(g_defaultsMutex);
    g_defaultPlainHttpAllowed = allowed;
}

bool GameAssetsManager::isUrlAllowed(const std::string& url, bool plainHttpAllowed)
{
    // Any scheme other than these two is refused whatever the flag says.
    return GameAssetsResponse::startsWithNoCase(url, "https://") ||
           (plainHttpAllowed && GameAssetsResponse::startsWithNoCase(url, "http://"));
}

void GameAssetsManager::recoverUnpack(const std::string& storagePath)
{
    std::string path = storagePath;
    // The same slash rule as in setStoragePath(), so both name the same folder.
    if (path.empty() || path.back() != '/') path += "/";
    GameAssetsStaging::recover(path);
}

void GameAssetsManager::setUnpackLimits(uint64_t maxEntryBytes, uint64_t maxTotalBytes)
{
    // uncompress() reads these on the worker, so set them before update().
    m_maxEntryBytes = maxEntryBytes;
    m_maxTotalBytes = maxTotalBytes;
}

GameAssetsManager::~GameAssetsManager()
{
    // Joins the worker first, so no thread still posts through m_helper when it is detached and
    // released.
    cancel();
    m_helper->detach();
    m_helper->release();
}

void GameAssetsManager::setStoragePath(const char* path)
{
    m_storagePath = path ? path : "";
    // File names are appended directly, so the slash must be there: "data" becomes "data/", and a
    // null or empty path becomes "/".
    if (m_storagePath.empty() || m_storagePath.back() != '/') m_storagePath += "/";
}

void GameAssetsManager::update()
{
    // A call during a running update does nothing.
    if (m_running.load()) return;
    // The previous worker has ended by itself; collect its thread.
    if (m_worker.joinable()) m_worker.join();
    // Searched anywhere in the URL, so a query after the extension doesn't matter.
    bool zip = m_packageUrl.find(".zip") != std::string::npos;
    bool apk = m_packageUrl.find(".apk") != std::string::npos;
    if (m_packageUrl.empty() || (!zip && !apk)) {
        engine::log("no version file url, or no package url, or the package is not a zip file");
        return;
    }
    if (!isUrlAllowed(m_packageUrl, m_plainHttpAllowed)) {
        // Anyone on the way could replace a package fetched in the clear.
        engine::log("download refused: %s is not an HTTPS URL", GameLogText::escape(m_packageUrl).c_str());
        sendErrorMessage(INSECURE_URL);
        return;
    }
    // A URL with both ".zip" and ".apk" in it is handled as an apk.
    m_apkMode = apk;
    m_cancelled.store(false);
    // Set here and not in the worker, so that another update() right after this one already sees
    // it.
    m_running.store(true);
    m_worker = std::thread([this] { downloadAndUncompress(); });
}

void GameAssetsManager::cancel()
{
    m_cancelled.store(true);
    // Blocks until the worker has noticed the flag and ended. It must not be called on the worker
    // itself, as a thread can't join itself.
    if (m_worker.joinable()) m_worker.join();
    m_running.store(false);
    // After the join, so messages the worker posted on its way out are covered too.
    m_helper->clear();
}

void GameAssetsManager::downloadAndUncompress()
{
    // 0 means failed or cancelled, 1 downloaded now, 2 already complete on disk; the last two go
    // on alike.
    int downloaded = downLoad();
    if (downloaded != 0 && !m_cancelled.load()) {
        postMessage(1, 0);
        // An apk isn't unpacked here: success is reported with the file left in place.
        if (m_apkMode) {
            postMessage(0, 0);
        } else {
            // The code reported unless the unpacking sets a more exact one.
            ErrorCode error = UNCOMPRESS;
            if (uncompress(error)) {
                postMessage(0, 0);
            } else if (!m_cancelled.load()) {
                sendErrorMessage(error);
                // If the bad file stayed, the next downLoad() could find it at its full size, skip
                // the network and fail again in the same way.
                clearTempFile();
            }
        }
    }
    m_running.store(false);
}

std::string GameAssetsManager::packagePath() const
{
    // Depends on the mode update() chose, so it names the package of the latest accepted update.
    return m_storagePath + (m_apkMode ? m_apkFileName : m_zipFileName);
}

int GameAssetsManager::downLoad()
{
    const std::string& name = m_apkMode ? m_apkFileName : m_zipFileName;
    std::string path = packagePath();
    // An unsafe name never reaches fopen() and is reported like a file that can't be created. "a+"
    // keeps the bytes of an earlier attempt and appends to them.
    FILE* file = GameAssetsEntryName::isSafeFileName(name) ? fopen(path.c_str(), "a+") : nullptr;
    if (!file) {
        engine::log("can not create file %s", GameLogText::escape(path).c_str());
        sendErrorMessage(CREATE_FILE);
        return 0;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        engine::log("error when download package");
        fclose(file);
        sendErrorMessage(NETWORK);
        return 0;
    }
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
    headers = curl_slist_append(headers, "Connection: Keep-Alive");
    headers = curl_slist_append(headers, kUserAgent);
    headers = curl_slist_append(headers, "Accept-Language: zh-CN");

    m_downloadedBefore = 0;
    long long size = fileSize(file);
    engine::log("downLoad -- locate file = %s, %lu", GameLogText::escape(path).c_str(),
                static_cast<unsigned long>(size < 0 ? 0 : size));
    // The file already has the announced size, so nothing is requested. Without an announced size
    // (0) this shortcut can't be taken.
    if (size > 0 && m_totalSize > 0 && size == m_totalSize) {
        fclose(file);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        m_downloadedBefore = static_cast<double>(size);
        return 2;
    }
    if (size > 0 && m_totalSize > 0 && size > m_totalSize) {
        // Longer than the package can be: not a part of it, so fetch it whole again.
        engine::log("local file %s is longer than the package (%lld > %d), downloading again",
                    GameLogText::escape(path).c_str(), size, m_totalSize);
        if (ftruncate(fileno(file), 0) != 0)
            size = -1;
        else
            size = 0;
    }
    if (size < 0) {
        engine::log("can not create file %s", GameLogText::escape(path).c_str());
        fclose(file);
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
        sendErrorMessage(CREATE_FILE);
        return 0;
    }
    if (size > 0) {
        char range[64];
        // Offsets start at 0, so with 400 bytes on disk "bytes=400-" asks for the first missing
        // byte onward. acceptResponse() checks whether the server complied.
        snprintf(range, sizeof range, "Range: bytes=%lu-", static_cast<unsigned long>(size));
        headers = curl_slist_append(headers, range);
        m_downloadedBefore = static_cast<double>(size);
    }

    Transfer transfer;
    transfer.manager = this;
    transfer.curl = curl;
    transfer.file = file;
    transfer.path = path;
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 makes libcurl also require that the certificate matches the host name.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The system's store stays trusted through its folder; the file adds to it.
    if (!m_caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
    // Redirects stay on HTTPS too, unless the host allows plain HTTP.
    const char* protocols = m_plainHttpAllowed ? "http,https" : "https";
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(curl, CURLOPT_URL, m_packageUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Transfer::GameAssetsManagerWriteFunc);
    // A pointer to a local is enough, as curl_easy_perform() returns only when the transfer is
    // over.
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Transfer::GameAssetsManagerHeaderFunc);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Progress is off by default in libcurl; without this the callback that checks for cancelling
    // would never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Transfer::GameAssetsManagerProgressFunc);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    // Keeps libcurl from using signals for its timeouts, which doesn't suit a worker thread.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Together with the limit above: less than 1 byte per second for 5 seconds ends a stalled
    // transfer. The total time has no limit.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 5L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT,
                     m_connectionTimeout > 0 ? static_cast<long>(m_connectionTimeout) : kDefaultConnectTimeoutSeconds);
    // A response that announces more than the whole package is refused before its body; the body
    // itself is counted as it arrives (onData).
    if (m_totalSize > 0) curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_totalSize));

    CURLcode res = curl_easy_perform(curl);
    if (res == CURLE_OK && !transfer.checked) {
        // No body arrived: the status alone decides.
        transfer.refused = !transfer.acceptResponse();
    }
    // Measured while the file is still open, since fileSize() works on the handle.
    long long finalSize = fileSize(file);
    fclose(file);
    // libcurl uses the header list without copying it, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    // A cancelled download sends no message and leaves its partial file for a later attempt to
    // resume.
    if (m_cancelled.load()) return 0;
    if (res == CURLE_FILESIZE_EXCEEDED) transfer.tooLong = true;
    bool failed = res != CURLE_OK || transfer.refused;
    // Tested first: when onData() stops an overlong body, libcurl reports only a write error,
    // which would hide the real reason.
    if (transfer.tooLong) {
        engine::log("error when download package: more than the announced %d bytes", m_totalSize);
        failed = true;
    } else if (res != CURLE_OK && !transfer.refused) {
        engine::log("error when download package: %s", curl_easy_strerror(res));
    } else if (transfer.refused) {
        engine::log("error when download package");
    } else if (transfer.writeFailed || finalSize < 0) {
        engine::log("can not write file %s", GameLogText::escape(path).c_str());
        failed = true;
    } else if (m_totalSize > 0 && finalSize != m_totalSize) {
        engine::log("error when download package: %lld bytes on disk, %d expected", finalSize, m_totalSize);
        failed = true;
    }
    if (failed) {
        // A file that can't be a part of the package (too long, or the server refuses to go on
        // from it) is dropped, so the next attempt starts from zero.
        // An empty file (opened for this attempt, refused before any byte) holds nothing to resume.
        if (transfer.tooLong || (m_totalSize > 0 && finalSize > m_totalSize) || transfer.status == 416 ||
            finalSize == 0)
            remove(path.c_str());
        // A part that wasn't removed stays on disk, and the next downLoad() continues from its
        // size.
        sendErrorMessage(NETWORK);
        return 0;
    }
    engine::log("succeed downloading package %s", GameLogText::escape(m_packageUrl).c_str());
    return 1;
}

bool GameAssetsManager::isNativeLibrary(const std::string& name) const
{
    // The pattern ends the name or is followed by a version ("libgame.so", "libgame.so.1").
    if (m_soTypeName.empty()) return false;
    // Later matches count too: in "a.sound.so" the ".so" at 1 is followed by 'u', but the one at 7
    // ends the name.
    for (size_t at = name.find(m_soTypeName); at != std::string::npos; at = name.find(m_soTypeName, at + 1)) {
        size_t end = at + m_soTypeName.size();
        if (end == name.size() || name[end] == '.') return true;
    }
    return false;
}

bool GameAssetsManager::uncompress(ErrorCode& out)
{
    std::string path = m_storagePath + m_zipFileName;
    unsigned char head[32] = {0};
    size_t headLength = 0;
    // Stays -1 when the file can't be opened, which the size check below turns into ERROR_ZIP.
    long long size = -1;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        size = fileSize(file);
        headLength = fread(head, 1, sizeof head, file);
        fclose(file);
    }
    if (size <= 2 || headLength < 3) {
        engine::log("downloaded a error zip ");
        out = ERROR_ZIP;
        return false;
    }
    // Stops content of another kind, such as a web page sent in place of the package, before any
    // folder is prepared.
    if (!GameAssetsUnzip::looksLikeZip(head, headLength)) {
        engine::log("downloaded a error zip pContent = %s", GameLogText::escape(head, headLength).c_str());
        out = ERROR_ZIP;
        return false;
    }
    // Entries go to a staging folder first and join the searched folder only once all came out whole.
    GameAssetsStaging staging(m_storagePath);
    if (!staging.begin()) {
        out = CREATE_DIRECTORY;
        return false;
    }
    GameAssetsUnzip::Limits limits;
    limits.maxEntryBytes = m_maxEntryBytes;
    limits.maxTotalBytes = m_maxTotalBytes;
    // Native code from a package would run unchecked: it is never installed.
    GameAssetsUnzip unzip(
        limits, [this](const std::string& name) { return isNativeLibrary(name); }, &m_cancelled);
    // The order matters: commit() runs only after a full unpack and a last look at the cancel
    // flag, so a cancel seen by then installs nothing.
    if (!unzip.unpackFile(path, &staging, out) || m_cancelled.load() || !staging.commit(out)) {
        staging.discard();
        return false;
    }
    return true;
}

bool GameAssetsManager::createDirectory(const char* path)
{
    if (mkdir(path, 0755) == 0) return true;
    struct stat info;
    // An existing folder counts as success, an existing plain file doesn't. errno is read before
    // stat() can change it.
    return errno == EEXIST && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void GameAssetsManager::setSearchPath()
{
    engine::FileUtils::getInstance()->addSearchPath(m_storagePath, true);
}

void GameAssetsManager::clearTempFile()
{
    // The result is ignored: a file that is already gone is fine.
    remove(packagePath().c_str());
}

void GameAssetsManager::sendErrorMessage(ErrorCode code)
{
    postMessage(3, static_cast<int>(code));
}

void GameAssetsManager::postMessage(int type, int value)
{
    // The types sent here are 0 for success, 1 for download finished, 2 for progress in bytes and
    // 3 for an error with its code.
    _Message message;
    message.type = type;
    message.value = value;
    message.manager = this;
    m_helper->sendMessage(message);
}

void GameAssetsManager::handleUpdateSucceed()
{
    setSearchPath();
    std::string path = packagePath();
    if (m_apkMode) {
        // The apk is kept, while a zip is no longer needed once its entries are installed.
        engine::log("apkfileName = %s", GameLogText::escape(path).c_str());
    } else if (remove(path.c_str()) != 0) {
        // Only logged, because the update itself has already succeeded.
        engine::log("can not remove downloaded zip file %s", GameLogText::escape(path).c_str());
    }
    // Comes last, with the search path already set, so the delegate can load the new files at
    // once.
    if (m_delegate) m_delegate->onSuccess();
}
