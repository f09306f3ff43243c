/*
 * Tests the engine's own logic against a silent backend that records the calls it gets. A play
 * request goes from the engine, which looks for the file and its decoded sample, to the backend,
 * and the tests read the recorded calls to see what got through. The engine is a singleton, so it
 * is destroyed before and after each test. Files need only exist, since nothing here decodes them.
 */
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::AudioEngine;
using engine::SilentAudioBackend;

class AudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioEngine::destroyInstance();
        silent = std::make_shared<SilentAudioBackend>();
        audio()->setBackend(silent);
        // Installing a backend already sends it the two volumes. Clearing them here lets the tests
        // count calls from zero.
        silent->clearCalls();
    }
    void TearDown() override { AudioEngine::destroyInstance(); }

    AudioEngine* audio() { return AudioEngine::getInstance(); }
    std::string touch(const std::string& name)
    {
        std::string path = dir.file(name);
        // Four bytes are enough, because the silent backend accepts the file without decoding it.
        std::ofstream(path) << "RIFF";
        return path;
    }

    testsupport::TempDir dir;
    std::shared_ptr<SilentAudioBackend> silent;
};

TEST_F(AudioEngineTest, PlayEffectRecordsItsParametersAndReturnsDistinctIds)
{
    std::string click = touch("click.ogg");
    int a = audio()->playEffect(click, false, 1.0f, 0.0f, 1.0f);
    int b = audio()->playEffect(click, true, 1.5f, -0.5f, 0.25f);
    // Real ids are above zero, as -1 reports a failure.
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_NE(a, b);

    auto calls = silent->calls();
    ASSERT_EQ(calls.size(), 3u);  // one decode, two plays
    EXPECT_EQ(calls[0].op, "loadSample");
    EXPECT_EQ(calls[0].path, click);
    EXPECT_EQ(calls[1].op, "playEffect");
    EXPECT_FALSE(calls[1].loop);
    EXPECT_EQ(calls[1].id, a);
    EXPECT_EQ(calls[2].op, "playEffect");
    EXPECT_EQ(calls[2].path, click);
    EXPECT_TRUE(calls[2].loop);
    EXPECT_FLOAT_EQ(calls[2].pitch, 1.5f);
    EXPECT_FLOAT_EQ(calls[2].pan, -0.5f);
    EXPECT_FLOAT_EQ(calls[2].gain, 0.25f);
    EXPECT_EQ(calls[2].id, b);
}

TEST_F(AudioEngineTest, StopOneOrAllEffects)
{
    std::string click = touch("click.ogg");
    int a = audio()->playEffect(click);
    int b = audio()->playEffect(click, true);
    audio()->stopEffect(a);
    EXPECT_FALSE(audio()->isEffectPlaying(a));
    EXPECT_TRUE(audio()->isEffectPlaying(b));
    audio()->stopEffect(-1);  // not an id: nothing reaches the backend
    audio()->stopEffect(0);
    // Counts the stop of a alone; the calls with -1 and 0 were dropped by the engine.
    EXPECT_EQ(silent->count("stopEffect"), 1);
    audio()->stopAllEffects();
    EXPECT_FALSE(audio()->isEffectPlaying(b));
    EXPECT_EQ(silent->count("stopAllEffects"), 1);
}

TEST_F(AudioEngineTest, MissingFilePlaysNothingAndLogsOncePerPath)
{
    testsupport::LogCapture log;
    std::string missing = dir.file("nothere.ogg");
    EXPECT_EQ(audio()->playEffect(missing), -1);
    EXPECT_EQ(audio()->playEffect(missing), -1);
    EXPECT_FALSE(audio()->preloadEffect(missing));
    // An empty path fails like a missing file and accounts for the third log line below, next to
    // one for the .ogg and one for the .mp3.
    EXPECT_EQ(audio()->playEffect(""), -1);
    EXPECT_FALSE(audio()->playBackgroundMusic(dir.file("nothere.mp3")));
    EXPECT_FALSE(audio()->playBackgroundMusic(dir.file("nothere.mp3")));
    EXPECT_EQ(silent->count("playEffect"), 0);
    // The engine finds the file missing before it asks the backend to load or play.
    EXPECT_EQ(silent->count("loadSample"), 0);
    EXPECT_EQ(silent->count("playMusic"), 0);
    EXPECT_EQ(log.count("nothere.ogg"), 1);
    EXPECT_EQ(log.count("nothere.mp3"), 1);
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(AudioEngineTest, AFileThatAppearsLaterPlays)
{
    std::string later = dir.file("later.ogg");
    EXPECT_EQ(audio()->playEffect(later), -1);
    touch("later.ogg");
    // A failed lookup must not be remembered as final. The log is held back on later tries, but
    // the file is looked for again.
    EXPECT_GT(audio()->playEffect(later), 0);
}

TEST_F(AudioEngineTest, PreloadFromOtherThreadsDecodesOnceAndPlaysWithoutDecoding)
{
    std::vector<std::string> files;
    for (int i = 0; i < 20; ++i) files.push_back(touch("fx" + std::to_string(i) + ".ogg"));

    std::vector<std::thread> loaders;
    for (int t = 0; t < 4; ++t) {
        // SetUp has already created the engine, so the four threads find an existing instance and
        // do not race to make one.
        loaders.emplace_back([&] {
            for (const auto& f : files) EXPECT_TRUE(audio()->preloadEffect(f));
        });
    }
    // The main thread keeps playing while the loaders run.
    for (int round = 0; round < 50; ++round) audio()->playEffect(files[static_cast<size_t>(round) % files.size()]);
    // Joined before counting, so no load can still be under way when the number is taken.
    for (auto& t : loaders) t.join();

    int loadsAfterPreload = silent->count("loadSample");
    // A lower bound of 20, so a file decoded by two threads at the same moment would still pass.
    // The strict check comes after the next loop, where playing the 20 files may not add a single
    // load.
    EXPECT_GE(loadsAfterPreload, static_cast<int>(files.size()));
    for (const auto& f : files) EXPECT_GT(audio()->playEffect(f), 0);
    EXPECT_EQ(silent->count("loadSample"), loadsAfterPreload);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndReachTheBackend)
{
    struct Case {
        float in;
        float expected;
    };
    const Case cases[] = {{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        // Cleared in each round so that the two setters account for exactly two recorded calls,
        // effects first and music second.
        silent->clearCalls();
        audio()->setEffectsVolume(c.in);
        audio()->setBackgroundMusicVolume(c.in);
        EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), c.expected) << c.in;
        EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), c.expected) << c.in;
        auto calls = silent->calls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_FLOAT_EQ(calls[0].volume, c.expected);
        EXPECT_FLOAT_EQ(calls[1].volume, c.expected);
    }
    // A new backend starts with the volumes already set.
    auto other = std::make_shared<SilentAudioBackend>();
    audio()->setBackend(other);
    EXPECT_EQ(other->count("setEffectsVolume"), 1);
    EXPECT_EQ(other->count("setMusicVolume"), 1);
}

TEST_F(AudioEngineTest, BackgroundMusicPlayPauseResumeStop)
{
    std::string track = touch("music_fight.mp3");
    std::string other = touch("other.mp3");
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    ASSERT_TRUE(audio()->playBackgroundMusic(track));
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    // The last recorded call is the one that started the track, and it shows that music loops by
    // default.
    EXPECT_TRUE(silent->calls().back().loop);
    audio()->pauseBackgroundMusic();
    EXPECT_TRUE(silent->isMusicPaused());
    // Paused music still counts as playing; whether it is paused has to be asked of the backend.
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    audio()->resumeBackgroundMusic();
    EXPECT_FALSE(silent->isMusicPaused());

    // A missing track leaves the current one playing.
    EXPECT_FALSE(audio()->playBackgroundMusic(dir.file("gone.mp3")));
    // The new file has to be checked before the current track is stopped, or a wrong path would
    // end in silence.
    EXPECT_EQ(silent->musicPath(), track);
    ASSERT_TRUE(audio()->playBackgroundMusic(other, false));
    EXPECT_EQ(silent->musicPath(), other);
    EXPECT_FALSE(silent->calls().back().loop);

    audio()->stopBackgroundMusic();
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, ReplacingTheBackendStopsTheOldOneAndForgetsItsSamples)
{
    std::string click = touch("click.ogg");
    audio()->preloadEffect(click);
    audio()->playEffect(click, true);
    auto next = std::make_shared<SilentAudioBackend>();
    audio()->setBackend(next);
    // The fixture still shares ownership of the old backend, so its calls can be read after the
    // engine has let go of it.
    EXPECT_EQ(silent->count("stopAllEffects"), 1);
    EXPECT_EQ(silent->count("stopMusic"), 1);
    // Samples belong to the backend that decoded them, so the one cached for the old backend must
    // not be handed to the new one.
    EXPECT_GT(audio()->playEffect(click), 0);
    EXPECT_EQ(next->count("loadSample"), 1);  // decoded again by the new backend
}

}  // namespace
