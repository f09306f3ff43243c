// Music, effects with their preload worker and 8-second expiry, and the settings gate.
#include "core/GameAudioManager.h"

#include "core/GameResourceName.h"
#include "core/GameSetConf.h"
#include "engine/Log.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace {

// Set by the first getInstance() and cleared by removeSelf(), both without a lock, so these calls
// belong on the main thread. A getInstance() after removeSelf() builds a new manager, which
// refuses effects until its own preLoadEffect() has finished.
GameAudioManager* g_instance = nullptr;

}  // namespace

GameAudioManager* GameAudioManager::getInstance()
{
    if (!g_instance) g_instance = new GameAudioManager();
    return g_instance;
}

void GameAudioManager::removeSelf()
{
    if (!g_instance) return;
    GameAudioManager* instance = g_instance;
    // Cleared before the teardown, so code reached from the stops below cannot get hold of the
    // instance that is going away.
    g_instance = nullptr;
    // Blocks until the worker has gone through its whole list, so no preload call overlaps the
    // stops that follow. The destructor joins again, which then does nothing because a joined
    // thread is no longer joinable.
    instance->joinPreload();
    instance->stopEffect(-2);
    instance->stopMusic();
    instance->release();
}

GameAudioManager::GameAudioManager()
{
    playing.reserve(32);
    // update() is what enforces EFFECT_SECONDS; without this registration a looped effect would
    // play until someone stopped it by handle.
    engine::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false);
}

GameAudioManager::~GameAudioManager()
{
    // The worker must not outlive the object whose flag it sets.
    joinPreload();
    playing.clear();
    if (engine::Director* director = engine::Director::peekInstance()) director->getScheduler()->unscheduleUpdate(this);
}

void GameAudioManager::joinPreload()
{
    if (preloadThread.joinable()) preloadThread.join();
}

void GameAudioManager::preLoadEffect()
{
    // A worker that has ended but was not joined is still joinable, so the second test holds in
    // both states. Assigning to a joinable std::thread would terminate the process.
    if (isEffectsLoaded() || preloadThread.joinable()) return;
    // Resolved here, on the main thread, so that the worker never reads the search paths while the
    // main thread may change them; the worker only gets its own list.
    std::vector<std::string> paths;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Only ids below MUSIC_FIGHT are preloaded. A file that resolves to an empty path is left out
    // and does not keep the others from loading.
    for (SoundId id = 0; id < GameSoundTable::MUSIC_FIGHT; ++id) {
        std::string full = files->fullPathForFilename(GameSoundTable::fileOf(id));
        if (!full.empty()) paths.push_back(std::move(full));
    }
    // Created here too, before the worker uses it.
    engine::AudioEngine::getInstance()->backend();
    preloadThread = std::thread([this, paths = std::move(paths)]() { threadUpdata(paths); });
}

void GameAudioManager::threadUpdata(const std::vector<std::string>& paths)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    for (const std::string& path : paths) audio->preloadEffect(path);
    // Set once, after the last file, so effects open up all together and not file by file. The
    // release store pairs with the acquire load in isEffectsLoaded(): whoever reads true also sees
    // the work done before it.
    effectsLoaded.store(true, std::memory_order_release);
}

int GameAudioManager::playMusic(SoundId id, float volume)
{
    if (GameSetConf::getInstance()->getSetConf("set_music") == 0) return 0;
    // Asking for the current track neither restarts it nor applies the new volume, and it does not
    // resume a paused one. stopMusic() resets currentMusic, after which the same id can start
    // again.
    if (id < 0 || id == currentMusic) return 0;
    const char* file = GameSoundTable::fileOf(id);
    if (!file) {
        engine::log("musicid = %d is >= Sound_count = %d", id, GameSoundTable::SOUND_COUNT);
        return 0;
    }
    if (!engine::FileUtils::getInstance()->isFileExist(file)) return 0;
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(volume);
    // Reached only after every refusal above, so a rejected request leaves the previous track
    // playing and remembered.
    currentMusic = id;
    audio->playBackgroundMusic(file, true);
    return 1;
}

void GameAudioManager::stopMusic()
{
    currentMusic = -1;
    engine::AudioEngine::getInstance()->stopBackgroundMusic();
}

void GameAudioManager::pauseMusic()
{
    if (currentMusic != -1) engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameAudioManager::resumMusic()
{
    // pauseMusic() leaves currentMusic as it is, which is how this knows there is a track to
    // resume; after stopMusic() it does nothing.
    if (GameSetConf::getInstance()->getSetConf("set_music") == 0 || currentMusic == -1) return;
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

bool GameAudioManager::gate() const
{
    engine::Director* director = engine::Director::peekInstance();
    engine::Scene* scene = director ? director->getRunningScene() : nullptr;
    if (!scene) return false;
    // The setting is read only in the battle scene; elsewhere effects pass whatever its value.
    if (scene->getTag() == BATTLE_SCENE_TAG && GameSetConf::getInstance()->getSetConf("set_soundEffect") == 0)
        return false;
    return true;
}

int GameAudioManager::playEffect(SoundId id, bool loop)
{
    if (!gate()) return -1;
    if (id >= GameSoundTable::SOUND_COUNT) {
        engine::log("effectid = %d is >= Sound_count = %d", id, GameSoundTable::SOUND_COUNT);
        return -1;
    }
    if (id < 0) {
        engine::log("effectid = %d < 0", id);
        return -1;
    }
    if (!isEffectsLoaded()) return -1;
    // The overload repeats the gate and preload tests because it can also be called directly.
    return playEffect(GameSoundTable::fileOf(id), loop);
}

int GameAudioManager::playEffect(const char* path, bool loop)
{
    if (!gate() || !isEffectsLoaded() || !path) return -1;
    // Per-skill sounds are named by server tables.
    if (!GameResourceName::check(path, "sound")) return -1;
    if (!engine::FileUtils::getInstance()->isFileExist(path)) return -1;
    const int handle = engine::AudioEngine::getInstance()->playEffect(path, loop, 1.0f, 0.0f, 1.0f);
    // Looped effects are recorded too and so end after the same time. A handle of 0 or less is
    // returned to the caller but not tracked.
    if (handle > 0) playing.push_back({engine::clock().monotonicSeconds(), handle});
    return handle;
}

void GameAudioManager::stopEffect(int handle)
{
    // A refused playEffect() returns -1, so its result can be passed here unchecked.
    if (handle == -1) return;
    if (handle == -2) {
        playing.clear();
        engine::AudioEngine::getInstance()->stopAllEffects();
        return;
    }
    // The entry stays in the list until its time is up. Erasing it here would break update(),
    // which calls this while remove_if is walking the same vector.
    engine::AudioEngine::getInstance()->stopEffect(handle);
}

void GameAudioManager::setVolume(float volume)
{
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->setBackgroundMusicVolume(volume);
    audio->setEffectsVolume(volume);
}

void GameAudioManager::update(float)
{
    if (playing.empty()) return;
    // A date set back or forward must not stretch or cut an effect: elapsed time only.
    const double now = engine::clock().monotonicSeconds();
    auto expired = [this, now](const PlayingEffect& e) {
        // An effect started at 10.0 is kept at 17.9 and stopped at 18.0. The predicate runs once
        // per entry, so each expired handle is stopped once and then dropped.
        if (now - e.startSeconds < EFFECT_SECONDS) return false;
        stopEffect(e.handle);
        return true;
    };
    playing.erase(std::remove_if(playing.begin(), playing.end(), expired), playing.end());
}
