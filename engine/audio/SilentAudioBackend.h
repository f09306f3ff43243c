// An audio backend without a device: every call is recorded so tests can check what was played.
// Used when no audio device opens (CI, servers) and by tests directly.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    // One recorded call. Fields that the operation doesn't take keep their defaults.
    struct Call {
        std::string op;    // "loadSample", "playEffect", "stopEffect", "stopAllEffects", "setEffectsVolume",
                           // "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "setMusicVolume"
        std::string path;  // full path of the sample or the music
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 0.0f;  // for the volume calls
        int id = 0;           // effect id returned by playEffect or passed to stopEffect
    };

    const char* name() const override { return "silent"; }

    std::shared_ptr<AudioSample> loadSample(const std::string& fullPath, std::string& error) override;
    int playEffect(const std::shared_ptr<AudioSample>& sample, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(int id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(int id) const override;
    void setEffectsVolume(float volume) override;

    bool playMusic(const std::string& fullPath, bool loop, std::string& error) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void setMusicVolume(float volume) override;
    bool isMusicPlaying() const override;

    // A copy of every call so far, in order. Safe from any thread.
    std::vector<Call> calls() const;
    // Number of recorded calls of operation `op`.
    int count(const std::string& op) const;
    void clearCalls();
    // The music file playing, empty when none; whether it is paused.
    std::string musicPath() const;
    bool isMusicPaused() const;

private:
    void record(Call call);

    mutable std::mutex m_mutex;
    std::vector<Call> m_calls;
    std::set<int> m_playing;  // ids of effects not stopped yet; silent voices never end by themselves
    int m_nextId = 1;
    std::string m_music;
    bool m_musicPaused = false;
};

}  // namespace engine
