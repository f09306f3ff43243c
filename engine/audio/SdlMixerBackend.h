// The audio device backend on SDL2_mixer: effects (ogg, mp3, wav) decoded into memory and mixed
// on 32 voices, music streamed from its file.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>
#include <vector>

struct _Mix_Music;

namespace engine {

class SdlMixerBackend : public AudioBackend {
public:
    // Opens the default audio device (44.1 kHz, 16-bit stereo). Returns null and fills `error`
    // when SDL's audio or the mixer can't start, so the caller can fall back to silence.
    static std::unique_ptr<SdlMixerBackend> open(std::string& error);
    ~SdlMixerBackend() override;

    const char* name() const override { return "sdl2_mixer"; }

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

private:
    struct Voice {
        int id = 0;
        float gain = 1.0f;
        std::shared_ptr<AudioSample> sample;  // keeps the chunk alive while the channel mixes it
    };

    SdlMixerBackend() = default;
    int channelOf(int id) const;
    std::shared_ptr<AudioSample> resampled(const std::shared_ptr<AudioSample>& sample, float pitch);

    std::vector<Voice> m_voices;  // one per mixer channel
    int m_nextId = 1;
    float m_effectsVolume = 1.0f;
    _Mix_Music* m_music = nullptr;
    int m_frequency = 0;
    unsigned short m_format = 0;
    int m_channels = 0;
    bool m_loggedNoVoice = false;
    bool m_loggedPitch = false;
};

}  // namespace engine
