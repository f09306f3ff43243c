/*
 * Maps full file paths to textures, holding one reference to each, and loads them at once or in
 * the background. A background load travels as a Job: addImageAsync queues it, the single worker
 * thread decodes the file, and processAsyncLoads uploads it piece by piece before complete stores
 * the texture and runs the callbacks. m_mutex guards the two queues and the quit flag, which the
 * worker shares; the remaining state is used without a lock and must stay on the main thread.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

const char* const kScheduleKey = "TextureCache::processAsyncLoads";

TextureCache*& instance()
{
    static TextureCache* cache = nullptr;
    return cache;
}

}  // namespace

TextureCache* TextureCache::getInstance()
{
    if (!instance()) instance() = new TextureCache();
    return instance();
}

// Returns null when there is no cache, where getInstance would create one.
TextureCache* TextureCache::peekInstance()
{
    return instance();
}

void TextureCache::destroyInstance()
{
    delete instance();
    instance() = nullptr;
}

// The flag is set under the mutex so the worker cannot miss the wake-up between testing it and
// going to sleep. A decode in progress is finished before join returns; callbacks still waiting
// are not called. The scheduled function captures this, so it has to be removed as well.
TextureCache::~TextureCache()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    if (m_worker.joinable()) m_worker.join();
    if (Director* d = Director::peekInstance()) d->getScheduler()->unschedule(kScheduleKey, this);
    removeAllTextures();
}

std::string TextureCache::resolve(const std::string& path) const
{
    return FileUtils::getInstance()->fullPathForFilename(path);
}

// The reference from new becomes the cache's own, so there is no retain. The map key is the full
// path, while the texture keeps the name it was asked for by.
Texture2D* TextureCache::insert(const std::string& fullPath, const std::string& name, const Image& image)
{
    auto* texture = new Texture2D();
    if (!texture->initWithImage(image)) {
        log("TextureCache: cannot make a texture of %s", name.c_str());
        texture->release();
        return nullptr;
    }
    texture->setPath(name);
    m_textures[fullPath] = texture;
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path)
{
    if (path.empty()) {
        log("TextureCache: empty picture name");
        return nullptr;
    }
    std::string full = resolve(path);
    auto it = m_textures.find(full);
    // The pointer is handed out without a retain, so a caller that keeps it past a removal from
    // the cache must retain it.
    if (it != m_textures.end()) return it->second;
    Image image;
    if (full.empty() || !image.initWithImageFile(full)) {
        log("TextureCache: cannot load %s", path.c_str());
        return nullptr;
    }
    return insert(full, path, image);
}

// The callback runs before this returns when the texture is already cached or the path cannot be
// resolved; otherwise it runs later from complete.
void TextureCache::addImageAsync(const std::string& path, Callback callback)
{
    std::string full = path.empty() ? std::string() : resolve(path);
    if (full.empty()) {
        log("TextureCache: cannot load %s", path.c_str());
        if (callback) callback(nullptr);
        return;
    }
    auto it = m_textures.find(full);
    if (it != m_textures.end()) {
        if (callback) callback(it->second);
        return;
    }
    // Tested before the push below, since the new entry would match itself. A second request for a
    // file being loaded only adds a callback and shares the job.
    bool decoding =
        std::any_of(m_waiting.begin(), m_waiting.end(), [&](const Waiting& w) { return w.fullPath == full; });
    m_waiting.push_back(Waiting{full, std::move(callback)});
    if (decoding) return;

    auto job = std::make_unique<Job>();
    job->name = path;
    job->fullPath = full;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_requests.push_back(std::move(job));
    }
    ++m_inFlight;
    if (!m_worker.joinable()) m_worker = std::thread(&TextureCache::workerLoop, this);
    m_wake.notify_one();
    updateSchedule();
}

// Clears the callbacks of all requests for this file. The entries stay, so the load still ends in
// the cache and later requests still see it as under way.
void TextureCache::unbindImageAsync(const std::string& path)
{
    std::string full = resolve(path);
    for (Waiting& w : m_waiting) {
        if (w.fullPath == full) w.callback = nullptr;
    }
}

void TextureCache::workerLoop()
{
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait(lock, [this] { return m_quit || !m_requests.empty(); });
            if (m_quit) return;
            job = std::move(m_requests.front());
            m_requests.pop_front();
        }
        // Only the file and the decoder are touched here: GL belongs to the main thread.
        auto image = std::make_unique<Image>();
        // A failed decode leaves job->image null. The job is queued all the same, so that complete
        // can count it off and tell the callers.
        if (image->initWithImageFile(job->fullPath)) job->image = std::move(image);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_done.push_back(std::move(job));
    }
}

// Holds a texture only if the job ends before complete hands it to the cache, as when a
// synchronous load won or the cache is destroyed during the upload.
TextureCache::Job::~Job()
{
    if (texture) texture->release();
}

// Works on one job at a time and uploads at most one piece per call. Returns 1 when that finished
// the job, else 0.
int TextureCache::processAsyncLoads()
{
    if (!m_uploading) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_done.empty()) {
            m_uploading = std::move(m_done.front());
            m_done.pop_front();
        }
    }
    int completed = 0;
    if (m_uploading && uploadSome(*m_uploading)) {
        // Taken out first: a callback may ask for more loads.
        std::unique_ptr<Job> job = std::move(m_uploading);
        complete(*job);
        completed = 1;
    }
    updateSchedule();
    return completed;
}

bool TextureCache::uploadSome(Job& job)
{
    // Nothing to upload when decoding failed or a synchronous load got there first.
    if (!job.image || m_textures.count(job.fullPath)) return true;
    const Image& image = *job.image;
    if (!job.texture) {
        job.texture = new Texture2D();
        if (!job.texture->initStorageFor(image)) {
            job.texture->release();
            job.texture = nullptr;
            // Reports the job as finished without a texture; complete then logs the failure and
            // passes null on.
            return true;
        }
    }
    const size_t stride = static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getBytesPerPixel());
    // As many whole rows as fit the byte budget, but at least one, so that a very wide picture
    // still advances. With a budget of 10000 bytes, rows of 400 bytes would go up 25 at a time,
    // and a picture 60 rows high in steps of 25, 25 and 10.
    const int rows = static_cast<int>(std::max<size_t>(1, kUploadBytesPerCall / std::max<size_t>(1, stride)));
    const int now = std::min(rows, image.getHeight() - job.uploadedRows);
    job.texture->uploadRows(image, job.uploadedRows, now);
    job.uploadedRows += now;
    return job.uploadedRows >= image.getHeight();
}

void TextureCache::complete(Job& job)
{
    --m_inFlight;
    Texture2D* texture = nullptr;
    auto it = m_textures.find(job.fullPath);
    if (it != m_textures.end()) {
        texture = it->second;  // a synchronous load got there first
    } else if (job.texture) {
        texture = job.texture;
        job.texture = nullptr;  // the cache's reference now
        texture->setPath(job.name);
        m_textures[job.fullPath] = texture;
    } else if (job.image) {
        log("TextureCache: cannot make a texture of %s", job.name.c_str());
    } else {
        log("TextureCache: cannot load %s", job.name.c_str());
    }
    // Callbacks may ask for more loads or remove textures: take them out first.
    std::vector<Callback> callbacks;
    for (auto w = m_waiting.begin(); w != m_waiting.end();) {
        if (w->fullPath == job.fullPath) {
            if (w->callback) callbacks.push_back(std::move(w->callback));
            w = m_waiting.erase(w);
        } else {
            ++w;
        }
    }
    if (texture) texture->retain();  // alive through the callbacks even if one removes it
    for (Callback& cb : callbacks) cb(texture);
    if (texture) texture->release();
}

size_t TextureCache::pendingAsyncLoads() const
{
    return m_inFlight;
}

size_t TextureCache::decodedAsyncLoads() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_done.size() + (m_uploading ? 1 : 0);
}

// Keeps processAsyncLoads scheduled only while loads are in flight. Without a Director nothing is
// scheduled, and loads finish only if it is called directly.
void TextureCache::updateSchedule()
{
    Director* d = Director::peekInstance();
    if (!d) return;
    Scheduler* s = d->getScheduler();
    bool scheduled = s->isScheduled(kScheduleKey, this);
    if (m_inFlight > 0 && !scheduled) {
        s->schedule([this](float) { processAsyncLoads(); }, this, 0, false, kScheduleKey);
    } else if (m_inFlight == 0 && scheduled) {
        s->unschedule(kScheduleKey, this);
    }
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const
{
    auto it = m_textures.find(key);
    // The key may be a full path, which matches directly, or a name that has to be resolved first.
    if (it == m_textures.end()) it = m_textures.find(resolve(key));
    return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture)
{
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        if (it->second == texture) {
            m_textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeTextureForKey(const std::string& key)
{
    auto it = m_textures.find(key);
    if (it == m_textures.end()) it = m_textures.find(resolve(key));
    if (it == m_textures.end()) return;
    Texture2D* texture = it->second;
    m_textures.erase(it);
    texture->release();
}

void TextureCache::removeUnusedTextures()
{
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 means only the cache still holds the texture.
        if (it->second->getReferenceCount() == 1) {
            it->second->release();
            it = m_textures.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures()
{
    // The map is emptied before the first release; textures retained elsewhere live on outside the
    // cache.
    std::map<std::string, Texture2D*> all;
    all.swap(m_textures);
    for (auto& entry : all) entry.second->release();
}

}  // namespace engine
