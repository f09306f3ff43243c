// The SDL2_mixer backend on SDL's dummy audio driver: real decoding and mixing, no speaker.
#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <random>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::SdlMixerBackend;

// WAV fields are little-endian. Writing the low byte first by hand gives the same file on any
// host: 0x1234 becomes 34 12.
void put16(std::ofstream& out, uint16_t v)
{
    out.put(static_cast<char>(v & 0xff));
    out.put(static_cast<char>(v >> 8));
}

void put32(std::ofstream& out, uint32_t v)
{
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A mono 16-bit PCM tone.
void writeWav(const std::string& path, int rate, double seconds)
{
    // Two seconds at 22050 Hz give 44100 frames, or 88200 bytes of samples at two bytes each.
    auto frames = static_cast<uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    out.write("RIFF", 4);
    // Size of what follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for the data
    // chunk's header, then the samples. For 88200 sample bytes that is 88236.
    put32(out, 36 + frames * 2);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    // Format 1 is plain PCM, followed by one channel. The byte rate and the block size of 2 below
    // follow from one channel of 16 bits and must change together with them.
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, frames * 2);
    // Peaks at 8000 of 32767, well short of clipping. A step of 0.05 radians per frame is about
    // 175 Hz at a rate of 22050.
    for (uint32_t i = 0; i < frames; ++i)
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

struct Encoder {
    const char* extension;
    const char* tool;
    // Pasted directly in front of the quoted path, so a flag needs its trailing space. An empty
    // string suits a tool that takes the output as its second plain argument.
    const char* outputFlag;  // what precedes the output path
};
const Encoder kEncoders[] = {{"ogg", "oggenc", "-o "}, {"mp3", "lame", ""}};

// Encodes `wav` into `out`. scripts/setup installs the encoders, so a missing one is a broken
// machine, not a reason to skip.
::testing::AssertionResult encode(const Encoder& e, const std::string& wav, const std::string& out)
{
    std::string tool = e.tool;
    // The lookup runs in the shell and reports through its exit status, which lets a missing tool
    // give a clearer message than a failed encode.
    if (std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) != 0)
        return ::testing::AssertionFailure() << tool << " is not installed; run scripts/setup";
    // For ogg this gives oggenc --quiet 'in.wav' -o 'out.ogg'. The quotes keep a path with spaces
    // in one piece.
    std::string command = tool + " --quiet '" + wav + "' " + e.outputFlag + "'" + out + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return ::testing::AssertionFailure() << "failed: " << command;
    return ::testing::AssertionSuccess();
}

// Bytes that start like an Ogg page but hold nothing a decoder can use.
void writeCorruptOgg(const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    out.write("OggS", 4);
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(random() & 0xff));
}

// Opens a real mixer for each test. Samples are locals of the test body, so they are released
// before TearDown closes the backend.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must be set before open(), because SDL picks its driver when audio starts. The last
        // argument replaces a value already in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        backend = SdlMixerBackend::open(error);
        // A fatal failure in SetUp keeps the test body from running with a null backend.
        ASSERT_TRUE(backend) << error;
    }
    void TearDown() override
    {
        // Does nothing after a test that moved the backend into the engine, as the pointer is null
        // by then.
        backend.reset();
        unsetenv("SDL_AUDIODRIVER");
    }

    testsupport::TempDir dir;
    std::unique_ptr<SdlMixerBackend> backend;
};

TEST_F(SdlMixerBackendTest, PlaysAndStopsAWavEffectWithPitchPanAndGain)
{
    std::string tone = dir.file("tone.wav");
    // The effects below do not loop, so the tone has to last long enough to be still playing when
    // it is checked.
    writeWav(tone, 22050, 2.0);
    std::string error;
    auto sample = backend->loadSample(tone, error);
    ASSERT_TRUE(sample) << error;

    struct Case {
        float pitch, pan, gain;
    };
    // Covers both ends of the pan, a gain of 0, which still counts as playing, and a pitch of 9,
    // which must be accepted and not refused.
    const Case cases[] = {{1.0f, 0.0f, 1.0f}, {2.0f, -1.0f, 0.5f}, {0.5f, 1.0f, 0.0f}, {9.0f, 0.3f, 1.0f}};
    for (const Case& c : cases) {
        int id = backend->playEffect(sample, false, c.pitch, c.pan, c.gain);
        ASSERT_GT(id, 0) << c.pitch;
        EXPECT_TRUE(backend->isEffectPlaying(id));
        backend->stopEffect(id);
        EXPECT_FALSE(backend->isEffectPlaying(id));
    }
}

TEST_F(SdlMixerBackendTest, IdsAreNotReusedWhenAVoiceIsReused)
{
    std::string tone = dir.file("tone.wav");
    writeWav(tone, 22050, 1.0);
    std::string error;
    auto sample = backend->loadSample(tone, error);
    ASSERT_TRUE(sample);
    // Looping keeps the sound from ending by itself, so a change in its state can come only from
    // the stop calls.
    int first = backend->playEffect(sample, true, 1, 0, 1);
    backend->stopEffect(first);
    int second = backend->playEffect(sample, true, 1, 0, 1);
    ASSERT_GT(second, 0);
    EXPECT_NE(first, second);
    backend->stopEffect(first);  // a stale id must not stop the new sound on the same voice
    EXPECT_TRUE(backend->isEffectPlaying(second));
    backend->stopAllEffects();
    EXPECT_FALSE(backend->isEffectPlaying(second));
}

TEST_F(SdlMixerBackendTest, AllVoicesBusyGivesMinusOne)
{
    std::string tone = dir.file("tone.wav");
    writeWav(tone, 22050, 1.0);
    std::string error;
    auto sample = backend->loadSample(tone, error);
    ASSERT_TRUE(sample);
    int last = 0;
    // Looping sounds hold their voices, so these 32 calls fill the mixer and the next one finds no
    // free voice. The check on last covers the 32nd call.
    for (int i = 0; i < 32; ++i) last = backend->playEffect(sample, true, 1, 0, 1);
    EXPECT_GT(last, 0);
    EXPECT_EQ(backend->playEffect(sample, true, 1, 0, 1), -1);
}

TEST_F(SdlMixerBackendTest, BrokenFilesAreRefusedWithAReason)
{
    std::string junk = dir.file("junk.ogg");
    std::ofstream(junk) << "not a sound at all";
    std::string error;
    EXPECT_FALSE(backend->loadSample(junk, error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the reason left by loadSample cannot satisfy the check on playMusic.
    error.clear();
    EXPECT_FALSE(backend->playMusic(junk, true, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(backend->isMusicPlaying());
}

TEST_F(SdlMixerBackendTest, EngineLogsAnUndecodableEffectOnceAndPlaysNothing)
{
    engine::AudioEngine::destroyInstance();
    auto* audio = engine::AudioEngine::getInstance();
    // Hands ownership to the engine and leaves the fixture's pointer null, so from here on the
    // backend is reached through audio.
    audio->setBackend(std::shared_ptr<SdlMixerBackend>(std::move(backend)));
    std::string junk = dir.file("junk.ogg");
    std::ofstream(junk) << "not a sound at all";
    std::string tone = dir.file("tone.wav");
    writeWav(tone, 22050, 0.5);

    testsupport::LogCapture log;
    // The file exists, so this failure comes from decoding. The engine has to remember that it
    // logged the path, as the second try adds no line.
    EXPECT_EQ(audio->playEffect(junk), -1);
    EXPECT_EQ(audio->playEffect(junk), -1);
    EXPECT_EQ(log.count("junk.ogg"), 1);
    int id = audio->playEffect(tone);
    EXPECT_GT(id, 0);
    EXPECT_TRUE(audio->isEffectPlaying(id));
    // Destroys the engine, and its hold on the backend, while the dummy driver setting is still in
    // place; TearDown removes it.
    engine::AudioEngine::destroyInstance();
}

TEST_F(SdlMixerBackendTest, MusicPlaysPausesResumesAndStops)
{
    std::string track = dir.file("track.wav");
    writeWav(track, 22050, 3.0);
    std::string error;
    ASSERT_TRUE(backend->playMusic(track, true, error)) << error;
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->pauseMusic();
    // Pausing does not end the track, so it still reports as playing, the same rule the engine
    // tests expect.
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->resumeMusic();
    backend->setMusicVolume(0.5f);
    // A broken replacement leaves the current track on.
    std::string junk = dir.file("junk.mp3");
    std::ofstream(junk) << "junk";
    // The replacement has to be loaded before the old track is given up, or a bad file would stop
    // the music.
    EXPECT_FALSE(backend->playMusic(junk, true, error));
    EXPECT_TRUE(backend->isMusicPlaying());
    backend->stopMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
}

TEST_F(SdlMixerBackendTest, EncodedEffectsAndMusicDecodeAndPlay)
{
    for (const Encoder& e : kEncoders) {
        SCOPED_TRACE(e.extension);
        // The extension is part of the name, so the rounds write separate files such as
        // tone-ogg.wav and tone-mp3.wav.
        std::string wav = dir.file(std::string("tone-") + e.extension + ".wav");
        std::string encoded = dir.file(std::string("tone.") + e.extension);
        writeWav(wav, 22050, 2.0);
        ASSERT_TRUE(encode(e, wav, encoded));

        std::string error;
        auto sample = backend->loadSample(encoded, error);
        ASSERT_TRUE(sample) << error;
        // The changed pitch is tried on decoded ogg and mp3 samples too, not just on WAV data.
        for (float pitch : {1.0f, 1.5f}) {
            int id = backend->playEffect(sample, false, pitch, 0, 1);
            ASSERT_GT(id, 0) << pitch;
            EXPECT_TRUE(backend->isEffectPlaying(id));
            backend->stopEffect(id);
        }

        // The same file is used as music, since effects and music are opened by separate backend
        // calls and one could work without the other.
        ASSERT_TRUE(backend->playMusic(encoded, true, error)) << error;
        EXPECT_TRUE(backend->isMusicPlaying());
        backend->stopMusic();
        EXPECT_FALSE(backend->isMusicPlaying());
    }
}

TEST_F(SdlMixerBackendTest, EnginePreloadsEncodedEffectsAndRefusesACorruptOggOnce)
{
    engine::AudioEngine::destroyInstance();
    auto* audio = engine::AudioEngine::getInstance();
    audio->setBackend(std::shared_ptr<SdlMixerBackend>(std::move(backend)));
    std::string wav = dir.file("tone.wav");
    // One source tone serves both encoders, as they only read it.
    writeWav(wav, 22050, 1.0);
    std::string corrupt = dir.file("corrupt.ogg");
    writeCorruptOgg(corrupt);

    testsupport::LogCapture log;
    for (const Encoder& e : kEncoders) {
        SCOPED_TRACE(e.extension);
        std::string encoded = dir.file(std::string("tone.") + e.extension);
        ASSERT_TRUE(encode(e, wav, encoded));
        // Preloading reports the decoding result by itself, so a bad encode shows up here and not
        // as a failed play.
        EXPECT_TRUE(audio->preloadEffect(encoded));
        int id = audio->playEffect(encoded);
        EXPECT_GT(id, 0);
        EXPECT_TRUE(audio->isEffectPlaying(id));
    }
    EXPECT_FALSE(audio->preloadEffect(corrupt));
    EXPECT_EQ(audio->playEffect(corrupt), -1);
    EXPECT_EQ(audio->playEffect(corrupt), -1);
    EXPECT_FALSE(audio->playBackgroundMusic(corrupt));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // A preload, two plays and a music request make four refusals of the same path, yet they share
    // one log line.
    EXPECT_EQ(log.count("corrupt.ogg"), 1);
    engine::AudioEngine::destroyInstance();
}

}  // namespace
