#include "core/GameAssetsManager.h"

#include "core/GameAssetsEntryName.h"
#include "core/GameAssetsManagerDelegateProtocol.h"
#include "core/GameAssetsManagerHelper.h"
#include "core/GameLogText.h"
#include "engine/Log.h"
#include "engine/platform/FileUtils.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

#include <curl/curl.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const kUserAgent =
    "User-Agent: Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/120.0.0.0 Safari/537.36";
const long kConnectTimeoutSeconds = 60;
const size_t kEntryNameBuffer = 512;
const size_t kCopyBlock = 8192;

std::once_flag g_curlInit;

long long fileSize(FILE* file)
{
    struct stat info;
    if (fflush(file) != 0 || fstat(fileno(file), &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The first byte position of a "Content-Range: bytes N-M/T" header, or -1.
long long parseContentRangeStart(std::string_view line)
{
    line.remove_prefix(std::strlen("content-range:"));
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!startsWithNoCase(line, "bytes")) return -1;
    line.remove_prefix(5);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    long long start = 0;
    size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9' && digits < 18) {
        start = start * 10 + (line[digits] - '0');
        ++digits;
    }
    if (digits == 0 || digits >= line.size() || line[digits] != '-') return -1;
    return start;
}

}  // namespace

struct GameAssetsManager::Transfer {
    GameAssetsManager* manager = nullptr;
    CURL* curl = nullptr;
    FILE* file = nullptr;
    std::string path;
    long long contentRangeStart = -1;
    bool checked = false;  // the final response's status was looked at
    long status = 0;
    bool refused = false;  // its body is not the package
    bool writeFailed = false;

    // Decides from the status of the response whose body starts arriving whether it is the package.
    bool acceptResponse()
    {
        checked = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        long long before = static_cast<long long>(manager->m_downloadedBefore);
        if (status == 206 && contentRangeStart == before) return true;
        if (status == 206) {
            engine::log("download refused: the server resumed at %lld instead of %lld", contentRangeStart, before);
            return false;
        }
        if (status == 200) {
            if (before > 0) {
                // The server ignored the range and sends the whole package: start the file again.
                engine::log("download restarts from the beginning: the server sent the whole package");
                if (fflush(file) != 0 || ftruncate(fileno(file), 0) != 0) return false;
                manager->m_downloadedBefore = 0;
            }
            return true;
        }
        engine::log("download refused: HTTP status %ld", status);
        return false;
    }

    size_t onData(const char* data, size_t bytes)
    {
        if (!checked) refused = !acceptResponse();
        if (refused) return 0;
        if (fwrite(data, 1, bytes, file) != bytes) {
            writeFailed = true;
            return 0;
        }
        return bytes;
    }

    void onHeader(std::string_view line)
    {
        // A new status line starts a new response (a redirect, a 100 Continue).
        if (startsWithNoCase(line, "http/")) {
            contentRangeStart = -1;
        } else if (startsWithNoCase(line, "content-range:")) {
            contentRangeStart = parseContentRangeStart(line);
        }
    }

    int onProgress(curl_off_t dltotal, curl_off_t dlnow)
    {
        GameAssetsManager* m = manager;
        if (m->m_cancelled.load()) return 1;
        // Before the size is known there is no percentage to report.
        if (dltotal <= 0) return 0;
        double done = static_cast<double>(dlnow) + m->m_downloadedBefore;
        double total = static_cast<double>(dltotal) + m->m_downloadedBefore;
        int percent = static_cast<int>(done / total * 100.0);
        if (percent == m->m_curPercent.load()) return 0;
        m->m_curPercent.store(percent);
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
        static_cast<Transfer*>(userdata)->onHeader(std::string_view(data, size * count));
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
    std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    setStoragePath(storagePath);
    m_helper = new Helper(this);
}

GameAssetsManager::~GameAssetsManager()
{
    cancel();
    m_helper->detach();
    m_helper->release();
}

void GameAssetsManager::setStoragePath(const char* path)
{
    m_storagePath = path ? path : "";
    if (m_storagePath.empty() || m_storagePath.back() != '/') m_storagePath += "/";
}

void GameAssetsManager::update()
{
    if (m_running.load()) return;
    // The previous worker has ended by itself; collect its thread.
    if (m_worker.joinable()) m_worker.join();
    bool zip = m_packageUrl.find(".zip") != std::string::npos;
    bool apk = m_packageUrl.find(".apk") != std::string::npos;
    if (m_packageUrl.empty() || (!zip && !apk)) {
        engine::log("no version file url, or no package url, or the package is not a zip file");
        return;
    }
    m_apkMode = apk;
    m_cancelled.store(false);
    m_running.store(true);
    m_worker = std::thread([this] { downloadAndUncompress(); });
}

void GameAssetsManager::cancel()
{
    m_cancelled.store(true);
    if (m_worker.joinable()) m_worker.join();
    m_running.store(false);
    m_helper->clear();
}

void GameAssetsManager::downloadAndUncompress()
{
    int downloaded = downLoad();
    if (downloaded != 0 && !m_cancelled.load()) {
        postMessage(1, 0);
        if (m_apkMode) {
            postMessage(0, 0);
        } else {
            ErrorCode error = UNCOMPRESS;
            if (uncompress(error)) {
                postMessage(0, 0);
            } else if (!m_cancelled.load()) {
                sendErrorMessage(error);
                clearTempFile();
            }
        }
    }
    m_running.store(false);
}

std::string GameAssetsManager::packagePath() const
{
    return m_storagePath + (m_apkMode ? m_apkFileName : m_zipFileName);
}

int GameAssetsManager::downLoad()
{
    const std::string& name = m_apkMode ? m_apkFileName : m_zipFileName;
    std::string path = packagePath();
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
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // The system's store stays trusted through its folder; the file adds to it.
    if (!m_caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, m_caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_URL, m_packageUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Transfer::GameAssetsManagerWriteFunc);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, Transfer::GameAssetsManagerHeaderFunc);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Transfer::GameAssetsManagerProgressFunc);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 5L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);

    CURLcode res = curl_easy_perform(curl);
    if (res == CURLE_OK && !transfer.checked) {
        // No body arrived: the status alone decides.
        transfer.refused = !transfer.acceptResponse();
    }
    long long finalSize = fileSize(file);
    fclose(file);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (m_cancelled.load()) return 0;
    bool failed = res != CURLE_OK || transfer.refused;
    if (res != CURLE_OK && !transfer.refused) {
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
        if ((m_totalSize > 0 && finalSize > m_totalSize) || transfer.status == 416) remove(path.c_str());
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
    for (size_t at = name.find(m_soTypeName); at != std::string::npos; at = name.find(m_soTypeName, at + 1)) {
        size_t end = at + m_soTypeName.size();
        if (end == name.size() || name[end] == '.') return true;
    }
    return false;
}

bool GameAssetsManager::createFolders(const std::string& relative, ErrorCode& out)
{
    for (size_t slash = relative.find('/'); slash != std::string::npos; slash = relative.find('/', slash + 1)) {
        if (slash == 0 || relative[slash - 1] == '/') continue;
        std::string folder = m_storagePath + relative.substr(0, slash);
        if (!createDirectory(folder.c_str())) {
            engine::log("can not create directory %s", GameLogText::escape(folder).c_str());
            out = CREATE_DIRECTORY;
            return false;
        }
    }
    return true;
}

bool GameAssetsManager::uncompress(ErrorCode& out)
{
    std::string path = m_storagePath + m_zipFileName;
    unsigned char head[32] = {0};
    size_t headLength = 0;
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
    if (!((head[0] == 'P' || head[0] == 'p') && (head[1] == 'K' || head[2] == 'k'))) {
        engine::log("downloaded a error zip pContent = %s", GameLogText::escape(head, headLength).c_str());
        out = ERROR_ZIP;
        return false;
    }
    unzFile zip = unzOpen64(path.c_str());
    if (!zip) {
        engine::log("can not open downloaded zip file %s", GameLogText::escape(path).c_str());
        out = OPEN_ZIP;
        return false;
    }
    unz_global_info64 global;
    if (unzGetGlobalInfo64(zip, &global) != UNZ_OK) {
        engine::log("can not read file global info of %s", GameLogText::escape(path).c_str());
        unzClose(zip);
        out = READ_GLOBAL_INFO;
        return false;
    }
    engine::log("start uncompressing");
    for (ZPOS64_T i = 0; i < global.number_entry; ++i) {
        if (m_cancelled.load()) {
            unzClose(zip);
            return false;
        }
        char name[kEntryNameBuffer];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK) {
            engine::log("can not read file info");
            unzClose(zip);
            out = READ_FILE_INFO;
            return false;
        }
        size_t nameLength = info.size_filename < sizeof name ? info.size_filename : sizeof name;
        if (info.size_filename >= sizeof name || !GameAssetsEntryName::isSafe(name, nameLength)) {
            engine::log("can not read file info: unsafe entry name %s", GameLogText::escape(name, nameLength).c_str());
            unzClose(zip);
            out = READ_FILE_INFO;
            return false;
        }
        std::string entry(name, nameLength);
        if (isNativeLibrary(entry)) {
            // Native code from a package would run unchecked: it is never installed.
            engine::log("skipped native library %s", GameLogText::escape(entry).c_str());
        } else if (!uncompressEntry(zip, entry, out)) {
            unzClose(zip);
            return false;
        }
        if (i + 1 < global.number_entry && unzGoToNextFile(zip) != UNZ_OK) {
            engine::log("can not read next file");
            unzClose(zip);
            out = UNCOMPRESS_ENTRY;
            return false;
        }
    }
    engine::log("end uncompressing");
    unzClose(zip);
    return true;
}

bool GameAssetsManager::uncompressEntry(void* zipHandle, const std::string& entry, ErrorCode& out)
{
    unzFile zip = static_cast<unzFile>(zipHandle);
    std::string fullPath = m_storagePath + entry;
    std::string shown = GameLogText::escape(fullPath);
    // Folders named by the entry's path are made even when the zip has no entries for them.
    if (!createFolders(entry, out)) return false;
    if (entry.back() == '/') return true;
    if (unzOpenCurrentFile(zip) != UNZ_OK) {
        engine::log("can not open file %s", shown.c_str());
        out = UNCOMPRESS_ENTRY;
        return false;
    }
    FILE* dest = fopen(fullPath.c_str(), "w+");
    if (!dest) {
        engine::log("can not open destination file %s", shown.c_str());
        unzCloseCurrentFile(zip);
        out = UNCOMPRESS_ENTRY;
        return false;
    }
    char buffer[kCopyBlock];
    int read = 0;
    bool written = true;
    while ((read = unzReadCurrentFile(zip, buffer, sizeof buffer)) > 0 && !m_cancelled.load()) {
        if (fwrite(buffer, 1, static_cast<size_t>(read), dest) != static_cast<size_t>(read)) {
            written = false;
            break;
        }
    }
    if (fclose(dest) != 0) written = false;
    int closed = unzCloseCurrentFile(zip);
    if (m_cancelled.load()) return false;
    if (!written) {
        engine::log("can not write destination file %s", shown.c_str());
        out = UNCOMPRESS_ENTRY;
        return false;
    }
    // A damaged entry shows as a read error, or as a CRC mismatch once it is read to its end.
    int error = read < 0 ? read : closed;
    if (error != UNZ_OK) {
        engine::log("can not read zip file %s, error code is %d", shown.c_str(), error);
        out = UNCOMPRESS_ENTRY;
        return false;
    }
    return true;
}

bool GameAssetsManager::createDirectory(const char* path)
{
    if (mkdir(path, 0755) == 0) return true;
    struct stat info;
    return errno == EEXIST && stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

void GameAssetsManager::setSearchPath()
{
    engine::FileUtils::getInstance()->addSearchPath(m_storagePath, true);
}

void GameAssetsManager::clearTempFile()
{
    remove(packagePath().c_str());
}

void GameAssetsManager::sendErrorMessage(ErrorCode code)
{
    postMessage(3, static_cast<int>(code));
}

void GameAssetsManager::postMessage(int type, int value)
{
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
        engine::log("apkfileName = %s", GameLogText::escape(path).c_str());
    } else if (remove(path.c_str()) != 0) {
        engine::log("can not remove downloaded zip file %s", GameLogText::escape(path).c_str());
    }
    if (m_delegate) m_delegate->onSuccess();
}
