/*
 * Plays sounds and music by path over a backend that is opened on first need and can be swapped.
 * An effect goes from path to full path to cached sample in sampleFor, then to the backend; music
 * skips the cache and is handed over as a full path. Decoding and playing run outside m_mutex. The
 * volumes are kept here as well, so a new backend receives them when it is installed.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/Log.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/FileUtils.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

AudioEngine*& instanceSlot()
{
    static AudioEngine* instance = nullptr;
    return instance;
}

std::mutex& instanceMutex()
{
    static std::mutex m;
    return m;
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// NaN and infinity keep the previous volume, because clamp would let NaN through; 1.5 becomes 1.
float clampVolume(float v, float previous)
{
    if (!std::isfinite(v)) return previous;
    return std::clamp(v, 0.0f, 1.0f);
}

}  // namespace

AudioEngine* AudioEngine::getInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!instanceSlot()) instanceSlot() = new AudioEngine();
    return instanceSlot();
}

// Pointers from an earlier getInstance() dangle after this, so callers must not keep them across
// it.
void AudioEngine::destroyInstance()
{
    std::lock_guard<std::mutex> lock(instanceMutex());
    delete instanceSlot();
    instanceSlot() = nullptr;
}

AudioEngine::~AudioEngine()
{
    setBackend(nullptr);
}

void AudioEngine::setBackend(std::shared_ptr<AudioBackend> backend)
{
    // The swap happens under the lock and the teardown after it, so stopping sound and freeing
    // samples don't hold up other threads. A null backend leaves the slot empty, and the next
    // backend() call opens a device again.
    std::shared_ptr<AudioBackend> old;
    std::map<std::string, std::shared_ptr<AudioSample>> oldSamples;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old = std::move(m_backend);
        oldSamples.swap(m_samples);
        m_backend = backend;
    }
    if (old) {
        old->stopAllEffects();
        old->stopMusic();
    }
    // The samples belong to the old backend and go before it does.
    oldSamples.clear();
    old.reset();
    if (backend) {
        backend->setEffectsVolume(m_effectsVolume);
        backend->setMusicVolume(m_musicVolume);
    }
}

std::shared_ptr<AudioBackend> AudioEngine::backend()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Opening happens under the lock, so two threads asking at once can't open two devices.
    if (!m_backend) {
        std::string error;
        std::shared_ptr<AudioBackend> device = SdlMixerBackend::open(error);
        if (device) {
            m_backend = std::move(device);
        } else {
            log("audio: no audio device (%s); sound is off", error.c_str());
            m_backend = std::make_shared<SilentAudioBackend>();
        }
        m_backend->setEffectsVolume(m_effectsVolume);
        m_backend->setMusicVolume(m_musicVolume);
    }
    return m_backend;
}

std::string AudioEngine::resolve(const std::string& path)
{
    // Empty when the file is in none of the search paths.
    return FileUtils::getInstance()->fullPathForFilename(path);
}

void AudioEngine::logOnce(const std::string& path, const char* what, const std::string& detail)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // One entry silences every later message for the path, whatever its reason: a missing-file
        // line also mutes a later decoding error.
        if (!m_logged.insert(path).second) return;
    }
    if (detail.empty()) {
        log("audio: %s \"%s\"", what, path.c_str());
    } else {
        log("audio: %s \"%s\": %s", what, path.c_str(), detail.c_str());
    }
}

// The cache key is the full path, so two spellings that resolve to the same one share a sample.
std::shared_ptr<AudioSample> AudioEngine::sampleFor(const std::string& path)
{
    std::string full = resolve(path);
    if (!isRegularFile(full)) {
        logOnce(path, "sound file not found", "");
        return nullptr;
    }
    std::shared_ptr<AudioBackend> device = backend();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_samples.find(full);
        if (it != m_samples.end()) return it->second;
    }
    // Decode outside the lock so the main thread never waits on a preload's decoding.
    std::string error;
    std::shared_ptr<AudioSample> sample = device->loadSample(full, error);
    if (!sample) {
        logOnce(path, "cannot decode sound", error);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_backend != device) return sample;  // the backend changed meanwhile: don't cache a stranger's sample
    // Two threads may decode the same file at once; emplace keeps the first sample, and both
    // callers get that one.
    auto inserted = m_samples.emplace(full, sample);
    return inserted.first->second;
}

bool AudioEngine::preloadEffect(const std::string& path)
{
    return sampleFor(path) != nullptr;
}

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain)
{
    std::shared_ptr<AudioSample> sample = sampleFor(path);
    if (!sample) return -1;
    std::shared_ptr<AudioBackend> device = backend();
    if (!std::isfinite(gain)) gain = 1.0f;
    return device->playEffect(sample, loop, pitch, pan, std::clamp(gain, 0.0f, 1.0f));
}

void AudioEngine::stopEffect(int id)
{
    // Returning before backend() keeps an id that can't exist from opening a device.
    if (id <= 0) return;
    backend()->stopEffect(id);
}

void AudioEngine::stopAllEffects()
{
    backend()->stopAllEffects();
}

bool AudioEngine::isEffectPlaying(int id)
{
    return id > 0 && backend()->isEffectPlaying(id);
}

void AudioEngine::setEffectsVolume(float volume)
{
    // Stored before backend() is called, so a device opened by this very call already starts at
    // the new volume.
    m_effectsVolume = clampVolume(volume, m_effectsVolume);
    backend()->setEffectsVolume(m_effectsVolume);
}

bool AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    std::string full = resolve(path);
    // Checked before the backend is touched, so a wrong path neither opens a device nor disturbs
    // the current track.
    if (!isRegularFile(full)) {
        logOnce(path, "music file not found", "");
        return false;
    }
    std::string error;
    if (!backend()->playMusic(full, loop, error)) {
        logOnce(path, "cannot play music", error);
        return false;
    }
    return true;
}

void AudioEngine::stopBackgroundMusic()
{
    backend()->stopMusic();
}

void AudioEngine::pauseBackgroundMusic()
{
    backend()->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    backend()->resumeMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clampVolume(volume, m_musicVolume);
    backend()->setMusicVolume(m_musicVolume);
}

bool AudioEngine::isBackgroundMusicPlaying()
{
    // Even this query opens a backend when there is none, as stop, pause and resume do.
    return backend()->isMusicPlaying();
}

}  // namespace engine
