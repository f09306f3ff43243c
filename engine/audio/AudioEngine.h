// The audio engine: sound effects by file path and one background music track, over a backend
// (the SDL2_mixer device, or silence when no device opens). Paths are resolved through the file
// search paths. Main thread, except preloadEffect.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace engine {

class AudioEngine {
public:
    // The process-wide engine, created on first use. Its backend opens on first need.
    static AudioEngine* getInstance();
    // Stops all sound, drops every decoded effect and closes the device. The next getInstance()
    // starts afresh (tests reset with it).
    static void destroyInstance();

    // Replaces the backend: stops everything on the old one and forgets its decoded effects.
    // Tests install a SilentAudioBackend and read its recorded calls.
    void setBackend(std::shared_ptr<AudioBackend> backend);
    // The backend in use; the first call opens the device, or the silent backend (one log line)
    // when no device opens.
    std::shared_ptr<AudioBackend> backend();

    // Decodes an effect and keeps it for later plays. Safe from any thread, also while the main
    // thread plays (the search paths must not change meanwhile). False (and one log line per
    // path) when the file is missing or undecodable.
    bool preloadEffect(const std::string& path);
    // Plays an effect, decoding it first if it wasn't preloaded. pitch 1 is the recorded pitch,
    // pan -1 .. 1, gain 0 .. 1. Returns an id > 0, or -1 when nothing plays: a missing or broken
    // file (logged once per path) or no free voice.
    int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f, float gain = 1.0f);
    // Stops one effect; ids that ended or are not ids (-1, 0) are ignored.
    void stopEffect(int id);
    void stopAllEffects();
    bool isEffectPlaying(int id);
    // 0 .. 1 (clamped), for playing and later effects.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return m_effectsVolume; }

    // Starts the music (looped by default), replacing the current one. A missing or broken file
    // logs once per path, returns false and leaves the current music as it is.
    bool playBackgroundMusic(const std::string& path, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // 0 .. 1 (clamped).
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    // True while a track is started and not stopped; a paused track counts.
    bool isBackgroundMusicPlaying();

private:
    AudioEngine() = default;
    ~AudioEngine();

    std::shared_ptr<AudioSample> sampleFor(const std::string& path);
    std::string resolve(const std::string& path);
    void logOnce(const std::string& path, const char* what, const std::string& detail);

    mutable std::mutex m_mutex;  // guards the backend pointer, the effect cache and the logged set
    std::shared_ptr<AudioBackend> m_backend;
    std::map<std::string, std::shared_ptr<AudioSample>> m_samples;  // by full path
    std::set<std::string> m_logged;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
};

}  // namespace engine
