// The texture cache: one texture per picture file, loaded on demand (synchronously or in the
// background) and kept until removed. Files are found through the search paths. Background
// loads decode on one worker thread; the upload and the callback run on the main thread, in
// a per-frame update the cache schedules while loads are pending.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Image;
class Texture2D;

class TextureCache {
public:
    // Receives the loaded texture (its getPath() is the name asked for), or null when the file
    // is missing or not a picture.
    using Callback = std::function<void(Texture2D* texture)>;

    static TextureCache* getInstance();
    // The cache, or null when none exists; never creates one.
    static TextureCache* peekInstance();
    // Stops the worker (pending loads are dropped without callbacks) and frees every texture
    // held only by the cache.
    static void destroyInstance();

    // The texture of a picture file, loaded now if needed. Null (and a log line) when the file
    // is missing or cannot be decoded. The cache keeps its reference; callers retain to keep it.
    Texture2D* addImage(const std::string& path);
    // Loads in the background; `callback` runs on the main thread once the texture is ready,
    // at once when it already is. Several requests for one file share the decoding.
    void addImageAsync(const std::string& path, Callback callback);
    // Drops pending callbacks for a file (the decoding itself still finishes).
    void unbindImageAsync(const std::string& path);

    // The cached texture for a name (as given to addImage, or its resolved path), or null.
    Texture2D* getTextureForKey(const std::string& key) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& key);
    // Removes every texture nobody else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    size_t getTextureCount() const { return m_textures.size(); }

    // Uploads the oldest finished background load and runs its callbacks. One load at a time and at
    // most kUploadBytesPerCall of its rows a call, so a large sheet is uploaded over several frames
    // (the scheduled update calls this once a frame) and no frame stalls on it. Returns the number of
    // loads completed (0 or 1).
    int processAsyncLoads();
    // Loads requested but not yet completed.
    size_t pendingAsyncLoads() const;
    // Of those, the ones decoded and waiting for (or in) their upload.
    size_t decodedAsyncLoads() const;
    static constexpr size_t kUploadBytesPerCall = 2 * 1024 * 1024;

    ~TextureCache();

private:
    TextureCache() = default;
    std::string resolve(const std::string& path) const;
    Texture2D* insert(const std::string& fullPath, const std::string& name, const Image& image);
    void workerLoop();
    void updateSchedule();

    struct Job {
        ~Job();
        std::string name;
        std::string fullPath;
        std::unique_ptr<Image> image;  // set by the worker; null when decoding failed
        Texture2D* texture = nullptr;  // main thread: being uploaded (owned until it is cached)
        int uploadedRows = 0;
    };
    // Uploads the next rows of `job`'s picture; true once the whole picture is up (or cannot be).
    bool uploadSome(Job& job);
    // Uploads a finished job's picture (unless a synchronous load got there first) and runs its callbacks.
    void complete(Job& job);
    struct Waiting {
        std::string fullPath;
        Callback callback;
    };

    std::map<std::string, Texture2D*> m_textures;  // by resolved path; one reference each
    std::vector<Waiting> m_waiting;                // main thread only
    size_t m_inFlight = 0;                         // jobs handed to the worker, not yet processed

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::unique_ptr<Job>> m_requests;  // guarded by m_mutex
    std::deque<std::unique_ptr<Job>> m_done;      // guarded by m_mutex
    std::unique_ptr<Job> m_uploading;             // main thread only
    bool m_quit = false;                          // guarded by m_mutex
    std::thread m_worker;
};

}  // namespace engine
