// The device side of the audio engine: decodes sounds and drives voices and the music stream.
// AudioEngine is its only caller; a build picks the SDL2_mixer device or the silent recorder.
#pragma once

#include <memory>
#include <string>

namespace engine {

// A decoded sound effect, owned by whoever holds the pointer. Each backend returns its own kind.
class AudioSample {
public:
    explicit AudioSample(std::string path) : m_path(std::move(path)) {}
    virtual ~AudioSample() = default;
    AudioSample(const AudioSample&) = delete;
    AudioSample& operator=(const AudioSample&) = delete;

    // The full path the sample was decoded from.
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A short name for log lines ("sdl2_mixer", "silent").
    virtual const char* name() const = 0;

    // Decodes the file at `fullPath`. Safe from any thread, also while the main thread plays.
    // Returns null and fills `error` when the file can't be decoded.
    virtual std::shared_ptr<AudioSample> loadSample(const std::string& fullPath, std::string& error) = 0;

    // Starts `sample` on a free voice. pitch 1 is the recorded pitch, pan -1 (left) .. 1 (right),
    // gain 0 .. 1 on top of the effects volume. Returns an id > 0 that is never reused, or -1
    // when no voice is free. The backend keeps the sample alive while it plays.
    virtual int playEffect(const std::shared_ptr<AudioSample>& sample, bool loop, float pitch, float pan,
                           float gain) = 0;
    // Stops the effect with that id; an id that ended or never existed is ignored.
    virtual void stopEffect(int id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool isEffectPlaying(int id) const = 0;
    // 0 .. 1, applied to playing and later effects.
    virtual void setEffectsVolume(float volume) = 0;

    // Streams the music file, replacing any current music. False when it can't be opened.
    virtual bool playMusic(const std::string& fullPath, bool loop, std::string& error) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // 0 .. 1.
    virtual void setMusicVolume(float volume) = 0;
    // True while music is loaded and not stopped (a paused track counts as playing).
    virtual bool isMusicPlaying() const = 0;
};

}  // namespace engine
