// The audio cache over the silent backend: the 105-entry table, the effect gate (preload, running
// scene, battle scene with effects off), the 8-second expiry on a manual clock, and the music settings.
#include "core/GameAudioManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "core/GameSetConf.h"
#include "core/GameSoundTable.h"
#include "engine/EngineTestFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/ManualClock.h"
#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class GameAudioManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        GameAudioManager::removeSelf();
        GameSetConf::removeSelf();
        engine::FileUtils::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(dir.path() + "/");
        files->setSearchPaths({dir.path()});
        ASSERT_TRUE(files->createDirectory(dir.file("soundandroid")));
        // Every table file but entry 7 is there (the silent backend does not decode them).
        for (SoundId id = 0; id < GameSoundTable::SOUND_COUNT; ++id) {
            if (id == 7) continue;
            std::ofstream(dir.file(GameSoundTable::fileOf(id))) << "sound";
        }
        backend = std::make_shared<engine::SilentAudioBackend>();
        engine::AudioEngine::getInstance()->setBackend(backend);
        engine::setClock(&clock);
    }
    void TearDown() override
    {
        GameAudioManager::removeSelf();
        GameSetConf::removeSelf();
        engine::AudioEngine::destroyInstance();
        engine::setClock(nullptr);
        engine::FileUtils::destroyInstance();
        EngineTest::TearDown();
    }

    GameAudioManager* loaded()
    {
        GameAudioManager* audio = GameAudioManager::getInstance();
        audio->preLoadEffect();
        audio->preLoadEffect();  // a second call while it runs starts nothing
        for (int i = 0; i < 500 && !audio->isEffectsLoaded(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_TRUE(audio->isEffectsLoaded());
        return audio;
    }

    engine::Scene* scene(int tag)
    {
        engine::Scene* s = runScene();
        s->setTag(tag);
        return s;
    }

    testsupport::TempDir dir;
    std::shared_ptr<engine::SilentAudioBackend> backend;
    engine::ManualClock clock{0, 1767225600900};  // 00:00:00.9 of some day
};

}  // namespace

TEST_F(GameAudioManagerTest, TheSoundTable)
{
    EXPECT_EQ(GameSoundTable::SOUND_COUNT, 105);
    EXPECT_STREQ(GameSoundTable::fileOf(0), "soundandroid/sound_sound_anniu.ogg");
    EXPECT_STREQ(GameSoundTable::fileOf(11), GameSoundTable::fileOf(12));
    EXPECT_STREQ(GameSoundTable::fileOf(103), "soundandroid/sound_matchok.ogg");
    EXPECT_STREQ(GameSoundTable::fileOf(104), "soundandroid/music_fight.mp3");
    EXPECT_EQ(GameSoundTable::fileOf(105), nullptr);
    EXPECT_EQ(GameSoundTable::fileOf(-1), nullptr);
}

TEST_F(GameAudioManagerTest, EffectGate)
{
    GameAudioManager* audio = GameAudioManager::getInstance();
    scene(9100021);
    EXPECT_EQ(audio->playEffect(0, false), -1);  // the preload has not finished
    loaded();
    // The preload decoded every present effect once (11 and 12 share a file), and not the music.
    EXPECT_EQ(backend->count("loadSample"), 102);

    testsupport::LogCapture log;
    EXPECT_EQ(audio->playEffect(105, false), -1);
    EXPECT_EQ(log.count("effectid = 105 is >= Sound_count = 105"), 1);
    EXPECT_EQ(audio->playEffect(-1, false), -1);
    EXPECT_EQ(log.count("effectid = -1 < 0"), 1);
    EXPECT_EQ(audio->playEffect(7, false), -1);  // its file is missing
    EXPECT_GT(audio->playEffect(0, false), 0);

    // Effects off: silent in the battle scene only.
    GameSetConf::getInstance()->addSetConf("set_soundEffect", 0);
    EXPECT_GT(audio->playEffect(1, false), 0);
    scene(GameAudioManager::BATTLE_SCENE_TAG);
    EXPECT_EQ(audio->playEffect(1, false), -1);
    EXPECT_EQ(audio->playEffect("soundandroid/sound_dj_sd.ogg", false), -1);
    GameSetConf::getInstance()->addSetConf("set_soundEffect", 1);
    EXPECT_GT(audio->playEffect("soundandroid/sound_dj_sd.ogg", false), 0);

    // A name from a server table that would leave the sound folder plays nothing.
    EXPECT_EQ(audio->playEffect("soundandroid/../../etc/passwd", false), -1);
    EXPECT_EQ(log.count("unsafe resource name refused"), 1);
}

TEST_F(GameAudioManagerTest, NoRunningSceneRefuses)
{
    GameAudioManager* audio = loaded();
    EXPECT_EQ(audio->playEffect(0, false), -1);
}

TEST_F(GameAudioManagerTest, EffectsExpireEightSecondsAfterTheyStartWhateverTheWallClockSays)
{
    GameAudioManager* audio = loaded();
    scene(9100021);
    const int looped = audio->playEffect(0, true);
    ASSERT_GT(looped, 0);
    clock.advance(1.0);
    EXPECT_GT(audio->playEffect(2, false), 0);
    EXPECT_EQ(audio->playingCount(), 2u);
    // The date set back an hour, then forward a day: neither ends nor stretches an effect.
    clock.setWallMilliseconds(1767225600900 - 3600 * 1000);
    stepFrames(1, 0.016f);
    EXPECT_EQ(audio->playingCount(), 2u);
    clock.setWallMilliseconds(1767225600900 + 86400 * 1000);
    stepFrames(1, 0.016f);
    EXPECT_EQ(audio->playingCount(), 2u);
    EXPECT_TRUE(backend->isEffectPlaying(looped));
    clock.advance(6.9);  // 7.9 s after the looped one started
    stepFrames(1, 0.016f);
    EXPECT_EQ(audio->playingCount(), 2u);
    clock.advance(0.2);
    stepFrames(1, 0.016f);
    EXPECT_EQ(audio->playingCount(), 1u);
    EXPECT_FALSE(backend->isEffectPlaying(looped));

    audio->stopEffect(-1);
    EXPECT_EQ(audio->playingCount(), 1u);
    audio->stopEffect(-2);
    EXPECT_EQ(audio->playingCount(), 0u);
    EXPECT_GE(backend->count("stopAllEffects"), 1);
}

TEST_F(GameAudioManagerTest, MusicFollowsTheSetting)
{
    GameAudioManager* audio = GameAudioManager::getInstance();
    EXPECT_EQ(audio->playMusic(GameSoundTable::MUSIC_FIGHT, 0.5f), 1);
    EXPECT_EQ(audio->playMusic(GameSoundTable::MUSIC_FIGHT, 0.5f), 0);  // already current
    EXPECT_EQ(backend->count("playMusic"), 1);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f);
    audio->pauseMusic();
    EXPECT_TRUE(backend->isMusicPaused());
    audio->resumMusic();
    EXPECT_FALSE(backend->isMusicPaused());

    audio->stopMusic();
    GameSetConf::getInstance()->addSetConf("set_music", 0);
    EXPECT_EQ(audio->playMusic(GameSoundTable::MUSIC_FIGHT, 0.5f), 0);
    EXPECT_EQ(backend->count("playMusic"), 1);
    audio->resumMusic();
    EXPECT_EQ(backend->count("resumeMusic"), 1);
    EXPECT_EQ(audio->playMusic(-3, 1.0f), 0);
}

TEST_F(GameAudioManagerTest, RemovingWhilePreloadingWaitsForTheWorker)
{
    GameAudioManager::getInstance()->preLoadEffect();
    GameAudioManager::removeSelf();  // joins the worker before the object goes
    GameAudioManager* fresh = GameAudioManager::getInstance();
    EXPECT_FALSE(fresh->isEffectsLoaded());
    scene(9100021);
    EXPECT_EQ(fresh->playEffect(0, false), -1);
}
