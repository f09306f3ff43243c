/*
 * Plays effects and music through SDL_mixer. open brings up SDL audio, the mixer and its channels,
 * and the destructor takes them down again. An effect is decoded by loadSample, copied at another
 * speed by resampled when its pitch differs, and started on a free channel. m_voices runs parallel
 * to the mixer's channels and holds an id, a gain and a sample reference for each; lookups, volume
 * changes and sample lifetimes rest on it. Music is a single stream held in m_music.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {

// The number requested; m_voices is sized by what Mix_AllocateChannels returns.
constexpr int kVoices = 32;
// Pitch changes beyond an octave either way sound broken and cost memory; they are clamped.
constexpr float kMinPitch = 0.5f;
constexpr float kMaxPitch = 2.0f;

int mixVolume(float v)
{
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// What a voice mixes: a chunk in the device's format.
class ChunkSample : public AudioSample {
public:
    using AudioSample::AudioSample;
    // The sample keeps ownership, so it must outlive any channel playing the chunk.
    virtual Mix_Chunk* chunk() = 0;
};

// A chunk decoded by SDL_mixer.
class DecodedSample : public ChunkSample {
public:
    DecodedSample(std::string path, Mix_Chunk* chunk) : ChunkSample(std::move(path)), m_chunk(chunk) {}
    ~DecodedSample() override { Mix_FreeChunk(m_chunk); }
    Mix_Chunk* chunk() override { return m_chunk; }

private:
    Mix_Chunk* m_chunk;
};

// A pitch-shifted copy whose 16-bit frames we own.
class ShiftedSample : public ChunkSample {
public:
    ShiftedSample(std::string path, std::vector<Sint16> frames)
        : ChunkSample(std::move(path)), m_frames(std::move(frames))
    {
        // Zero tells the mixer that it doesn't own the buffer. abuf points into m_frames, which
        // must not be resized after this. alen counts bytes: 1000 values give 2000.
        m_chunk.allocated = 0;
        m_chunk.abuf = reinterpret_cast<Uint8*>(m_frames.data());
        m_chunk.alen = static_cast<Uint32>(m_frames.size() * sizeof(Sint16));
        m_chunk.volume = MIX_MAX_VOLUME;
    }
    Mix_Chunk* chunk() override { return &m_chunk; }

private:
    std::vector<Sint16> m_frames;
    Mix_Chunk m_chunk{};
};

// A sample that is no ChunkSample gives null, which playEffect turns into -1.
Mix_Chunk* chunkOf(AudioSample* sample)
{
    auto* chunkSample = dynamic_cast<ChunkSample*>(sample);
    return chunkSample ? chunkSample->chunk() : nullptr;
}

bool exists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

// Whether any sound output could be there: a sound card, a sound server's socket, or a driver the
// user chose. Without one, opening the device only makes the sound library print its own errors.
bool soundOutputMayExist()
{
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (exists("/dev/snd")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime && (exists(std::string(runtime) + "/pulse/native") || exists(std::string(runtime) + "/pipewire-0"));
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::open(std::string& error)
{
    if (!soundOutputMayExist()) {
        error = "no sound card or sound server";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    int got = Mix_Init(wanted);
    // A missing decoder costs only files of that format, so it is logged and opening goes on.
    if ((got & wanted) != wanted)
        log("audio: mixer lacks %s%s decoding", (got & MIX_INIT_OGG) ? "" : "ogg ", (got & MIX_INIT_MP3) ? "" : "mp3");
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("mixer: ") + Mix_GetError();
        // Undo what succeeded so far, newest first; no object exists yet whose destructor would do
        // it.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    backend->m_voices.resize(static_cast<size_t>(Mix_AllocateChannels(kVoices)));
    // The device may settle on other values than requested, and resampled needs the real format
    // and channel count.
    Mix_QuerySpec(&backend->m_frequency, &backend->m_format, &backend->m_channels);
    return backend;
}

SdlMixerBackend::~SdlMixerBackend()
{
    // Playback halts before m_voices drops its samples, because the mixer reads their buffers
    // while they play.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (m_music) Mix_FreeMusic(m_music);
    m_voices.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<AudioSample> SdlMixerBackend::loadSample(const std::string& fullPath, std::string& error)
{
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        error = Mix_GetError();
        return nullptr;
    }
    return std::make_shared<DecodedSample>(fullPath, chunk);
}

std::shared_ptr<AudioSample> SdlMixerBackend::resampled(const std::shared_ptr<AudioSample>& sample, float pitch)
{
    Mix_Chunk* chunk = chunkOf(sample.get());
    // The interpolation reads Sint16 values, so with any other output format the sample is
    // returned as it is.
    if (m_format != AUDIO_S16SYS || m_channels <= 0 || !chunk) {
        if (!m_loggedPitch) log("audio: pitch change needs 16-bit output; playing at the recorded pitch");
        m_loggedPitch = true;
        return sample;
    }
    const size_t channels = static_cast<size_t>(m_channels);
    // alen is in bytes: 4000 bytes of stereo are 2000 values, or 1000 frames.
    const size_t inFrames = chunk->alen / sizeof(Sint16) / channels;
    // Interpolation needs two neighbouring frames, and inFrames - 2 would wrap around with fewer.
    if (inFrames < 2) return sample;
    const auto* in = reinterpret_cast<const Sint16*>(chunk->abuf);
    // 1000 frames become 500 at pitch 2 and 2000 at pitch 0.5.
    const size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(inFrames) / pitch));
    std::vector<Sint16> out(outFrames * channels);
    // Linear interpolation: a higher pitch reads the source faster and ends sooner.
    for (size_t f = 0; f < outFrames; ++f) {
        double pos = static_cast<double>(f) * pitch;
        // The cap keeps i + 1 in range. For 1000 frames at pitch 0.5, output frame 1999 has pos
        // 999.5; i stops at 998 and t at 1, which gives the last input frame.
        size_t i = std::min(static_cast<size_t>(pos), inFrames - 2);
        double t = std::min(1.0, pos - static_cast<double>(i));
        for (size_t c = 0; c < channels; ++c) {
            double a = in[i * channels + c];
            double b = in[(i + 1) * channels + c];
            out[f * channels + c] = static_cast<Sint16>(std::lround(a + (b - a) * t));
        }
    }
    return std::make_shared<ShiftedSample>(sample->path(), std::move(out));
}

int SdlMixerBackend::playEffect(const std::shared_ptr<AudioSample>& sample, bool loop, float pitch, float pan,
                                float gain)
{
    if (!sample) return -1;
    std::shared_ptr<AudioSample> playing = sample;
    // A pitch that is zero, negative, not finite or within 0.001 of 1 plays unshifted. Otherwise
    // each play makes a new shifted copy, which isn't cached.
    if (std::isfinite(pitch) && pitch > 0.0f && std::fabs(pitch - 1.0f) > 0.001f)
        playing = resampled(sample, std::clamp(pitch, kMinPitch, kMaxPitch));
    Mix_Chunk* chunk = chunkOf(playing.get());
    if (!chunk) return -1;

    // The first -1 asks for any free channel. As a loop count, -1 repeats without end and 0 plays
    // once.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= m_voices.size()) {
        // A channel beyond m_voices has no slot to hold its sample, so it can't be left playing.
        if (channel >= 0) Mix_HaltChannel(channel);
        if (!m_loggedNoVoice)
            log("audio: all %zu voices busy, effect \"%s\" dropped", m_voices.size(), sample->path().c_str());
        m_loggedNoVoice = true;
        return -1;
    }
    // A successful start re-arms the message, so the next shortage is logged again.
    m_loggedNoVoice = false;
    if (!std::isfinite(gain)) gain = 1.0f;
    if (!std::isfinite(pan)) pan = 0.0f;
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Full volume on the near side, the far side fades out towards the edge.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    // Pan 0.5 gives 128 on the left and 255 on the right.
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    Mix_SetPanning(channel, left, right);
    Mix_Volume(channel, mixVolume(gain * m_effectsVolume));

    Voice& voice = m_voices[static_cast<size_t>(channel)];
    voice.id = m_nextId++;
    if (m_nextId <= 0) m_nextId = 1;
    voice.gain = gain;
    // Releases the sample that played here before; until then a finished sample stays held.
    voice.sample = std::move(playing);
    return voice.id;
}

// Ids stay in their slots after an effect ends, so a match doesn't mean it still plays; callers
// also ask Mix_Playing.
int SdlMixerBackend::channelOf(int id) const
{
    if (id <= 0) return -1;
    for (size_t i = 0; i < m_voices.size(); ++i) {
        if (m_voices[i].id == id) return static_cast<int>(i);
    }
    return -1;
}

void SdlMixerBackend::stopEffect(int id)
{
    int channel = channelOf(id);
    if (channel >= 0 && Mix_Playing(channel)) Mix_HaltChannel(channel);
}

void SdlMixerBackend::stopAllEffects()
{
    Mix_HaltChannel(-1);
}

bool SdlMixerBackend::isEffectPlaying(int id) const
{
    int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerBackend::setEffectsVolume(float volume)
{
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    for (size_t i = 0; i < m_voices.size(); ++i) {
        // The stored gain allows recomputing: gain 0.5 at volume 0.5 gives 0.25 of 128, which is
        // 32.
        if (m_voices[i].id > 0) Mix_Volume(static_cast<int>(i), mixVolume(m_voices[i].gain * m_effectsVolume));
    }
}

bool SdlMixerBackend::playMusic(const std::string& fullPath, bool loop, std::string& error)
{
    // Open the new track first, so a broken file leaves the current music playing.
    Mix_Music* music = Mix_LoadMUS(fullPath.c_str());
    if (!music) {
        error = Mix_GetError();
        return false;
    }
    stopMusic();
    // Unlike effects, where a count of 0 plays once, music takes 1 for a single play.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        error = Mix_GetError();
        Mix_FreeMusic(music);
        return false;
    }
    m_music = music;
    return true;
}

void SdlMixerBackend::stopMusic()
{
    if (!m_music) return;
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    // Null means no track is loaded; pausing, resuming and isMusicPlaying rely on it.
    m_music = nullptr;
}

void SdlMixerBackend::pauseMusic()
{
    if (m_music) Mix_PauseMusic();
}

void SdlMixerBackend::resumeMusic()
{
    if (m_music) Mix_ResumeMusic();
}

void SdlMixerBackend::setMusicVolume(float volume)
{
    Mix_VolumeMusic(mixVolume(volume));
}

bool SdlMixerBackend::isMusicPlaying() const
{
    // Mix_PlayingMusic stays true during a pause. A track that ran out gives false although
    // m_music is still set.
    return m_music && Mix_PlayingMusic();
}

}  // namespace engine
