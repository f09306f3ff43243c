// Downloads an update package over HTTPS on a worker thread, resuming from the local file, and
// unpacks a resource package into the storage folder through a staging folder; notices reach a
// delegate on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>

class GameAssetsManagerDelegateProtocol;

class GameAssetsManager {
public:
    enum ErrorCode {
        CREATE_FILE = 1,       // the local package file cannot be opened for appending
        NETWORK = 2,           // the transfer failed: libcurl error, time-out, bad HTTP status or size
        UNCOMPRESS = 3,        // never raised
        ERROR_ZIP = 4,         // the package is missing, too short or not a zip file
        OPEN_ZIP = 5,          // the zip cannot be opened
        READ_GLOBAL_INFO = 6,  // the zip's global information cannot be read
        READ_FILE_INFO = 7,    // an entry's information cannot be read, or its name is unsafe
        CREATE_DIRECTORY = 8,  // a folder cannot be created
        UNCOMPRESS_ENTRY = 9,  // an entry cannot be opened, read, written or moved into place, is
                               // over the size limits, or differs in size from what the zip says
        INSECURE_URL = 10,     // the package URL is not HTTPS (and plain HTTP is not allowed)
    };

    // One notice from the worker to the main thread.
    struct _Message {
        int type = 0;   // 0 success, 1 package on disk, 2 progress, 3 error
        int value = 0;  // type 2: bytes so far; type 3: the error code
        GameAssetsManager* manager = nullptr;
    };

    class Helper;

    // Stores the package URL and the storage folder (a "/" is appended when missing) and
    // creates the main-thread side.
    GameAssetsManager(const char* packageUrl, const char* storagePath);
    // Stops a running download, waits for its worker and drops the notices not yet delivered.
    virtual ~GameAssetsManager();
    GameAssetsManager(const GameAssetsManager&) = delete;
    GameAssetsManager& operator=(const GameAssetsManager&) = delete;

    // Starts a download (and, for a ".zip" URL, the unpacking) on a worker thread. Does nothing
    // while one runs, or when the URL names neither a ".zip" nor an ".apk" package (one log line).
    // A URL that is not "https://" (nor "http://" with plain HTTP allowed) is refused with error 10.
    // Called again after a failure it retries, resuming from the local file.
    virtual void update();

    // Stops a running download and waits for its worker; no notice of that run arrives afterwards.
    // The local file stays, so a later update() resumes.
    void cancel();
    // Whether a worker is running.
    bool isRunning() const { return m_running.load(); }

    // The main-thread side that delivers the notices, one per frame.
    Helper* getHelper() const { return m_helper; }

    // The setters below are for the owner to call before update(), never while a worker runs.
    void setZipFileName(const char* name) { m_zipFileName = name ? name : ""; }
    void setApkFileName(const char* name) { m_apkFileName = name ? name : ""; }
    void setSoTypeName(const char* name) { m_soTypeName = name ? name : ""; }
    void setTotalSize(int size) { m_totalSize = size; }
    void setPackageUrl(const char* url) { m_packageUrl = url ? url : ""; }
    const std::string& getPackageUrl() const { return m_packageUrl; }
    void setStoragePath(const char* path);
    const std::string& getStoragePath() const { return m_storagePath; }
    // The receiver of the notices; not owned, and kept alive by the owner while notices may come.
    void setDelegate(GameAssetsManagerDelegateProtocol* delegate) { m_delegate = delegate; }
    GameAssetsManagerDelegateProtocol* getDelegate() const { return m_delegate; }
    // Seconds allowed to connect; 0 means 60.
    void setConnectionTimeout(unsigned int timeout) { m_connectionTimeout = timeout; }
    unsigned int getConnectionTimeout() const { return m_connectionTimeout; }
    int getCurPercent() const { return m_curPercent.load(); }
    void setCurPercent(int percent) { m_curPercent.store(percent); }
    // A file of CA certificates trusted in addition to the system's store (empty: none).
    void setCaFile(const char* path) { m_caFile = path ? path : ""; }
    const std::string& getCaFile() const { return m_caFile; }
    // Whether plain "http://" URLs and redirects to them are taken (for a download host that speaks
    // nothing else); off unless the default says otherwise.
    void setPlainHttpAllowed(bool allowed) { m_plainHttpAllowed = allowed; }
    bool isPlainHttpAllowed() const { return m_plainHttpAllowed; }
    // What unpacking may write (see GameAssetsUnzip::Limits).
    void setUnpackLimits(uint64_t maxEntryBytes, uint64_t maxTotalBytes);

    // Defaults of every downloader made afterwards, set once by the program that starts the
    // application (from its host settings).
    static void setDefaultCaFile(const std::string& path);
    static void setDefaultPlainHttpAllowed(bool allowed);
    // Whether update() takes `url`: "https://", or "http://" when plain HTTP is allowed (any case).
    static bool isUrlAllowed(const std::string& url, bool plainHttpAllowed);

    // Finishes or removes what an interrupted unpack left beside `storagePath` (see
    // GameAssetsStaging); run at start, before the storage folder is searched, and by the constructor.
    static void recoverUnpack(const std::string& storagePath);
    // Whether native libraries were replaced. They are never installed from a package, so this
    // stays false; the owner reads it after success.
    bool isSoUpdated() const { return m_soUpdated.load(); }
    bool isApkMode() const { return m_apkMode; }

    // Creates one folder (0755, less the process umask); an existing folder counts as success.
    static bool createDirectory(const char* path);
    // Puts the storage folder in front of the engine's file search paths.
    void setSearchPath();
    // Deletes the local package file of the current mode.
    void clearTempFile();
    // Posts an error notice for the main thread.
    void sendErrorMessage(ErrorCode code);

private:
    // The state of one transfer, shared with the transfer's callbacks on the worker.
    struct Transfer;

    // The worker's whole run: download, then unpack in zip mode.
    void downloadAndUncompress();
    // 0 failed (an error was posted, or the run was cancelled), 1 downloaded, 2 already complete.
    int downLoad();
    bool uncompress(ErrorCode& out);
    bool isNativeLibrary(const std::string& name) const;
    std::string packagePath() const;
    void postMessage(int type, int value);
    // Called on the main thread once the success notice arrives.
    void handleUpdateSucceed();

    std::string m_storagePath;
    std::string m_packageUrl;
    Helper* m_helper = nullptr;
    std::thread m_worker;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_cancelled{false};
    unsigned int m_connectionTimeout = 0;
    GameAssetsManagerDelegateProtocol* m_delegate = nullptr;
    std::atomic<bool> m_soUpdated{false};
    bool m_apkMode = false;
    std::string m_zipFileName;
    std::string m_apkFileName;
    double m_downloadedBefore = 0;
    std::string m_soTypeName;
    std::atomic<int> m_curPercent{0};
    int m_totalSize = 0;
    std::string m_caFile;
    bool m_plainHttpAllowed = false;
    uint64_t m_maxEntryBytes = 0;
    uint64_t m_maxTotalBytes = 0;
};
