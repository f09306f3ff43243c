// Plays the music track and the sound effects of the sound table: effects are preloaded on a thread of
// their own and refused until that finishes; the settings switch music and, in the battle scene, effects
// off; every effect is stopped 8 seconds after it started. Main thread, apart from the preload worker.
#pragma once

#include "core/GameSoundTable.h"
#include "engine/base/Ref.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

class GameAudioManager : public engine::Ref {
public:
    // Node tag of the battle scene, in which the sound-effect setting applies.
    static constexpr int BATTLE_SCENE_TAG = 9100022;
    // Seconds after which a started effect is stopped.
    static constexpr int EFFECT_SECONDS = 8;

    static GameAudioManager* getInstance();
    // Stops every effect and the music and deletes the instance (after its preload finished).
    static void removeSelf();

    // Starts the preload worker unless effects are loaded or a preload runs.
    void preLoadEffect();
    bool isEffectsLoaded() const { return effectsLoaded.load(std::memory_order_acquire); }

    // Plays table entry `id` looped at `volume` unless the music setting is off (then returns 0 and
    // remembers nothing), `id` is negative or outside the table, it is already current, or its file is
    // missing. Returns 1 when it started the track, else 0.
    int playMusic(SoundId id, float volume);
    void stopMusic();
    // Pauses the current music, if any.
    void pauseMusic();
    // Resumes the current music when the music setting is on.
    void resumMusic();

    // The gate (no running scene, or the battle scene with effects off, refuses), then table entry `id`.
    // -1 when refused, out of the table (logged), before the preload finished or for a missing file;
    // otherwise the engine's handle.
    int playEffect(SoundId id, bool loop);
    // The same for a sound file path; a path that fails the resource-name check plays nothing.
    int playEffect(const char* path, bool loop);
    // -1: nothing; -2: stops every effect and forgets them; otherwise stops that effect.
    void stopEffect(int handle);
    // Music and effects volume.
    void setVolume(float volume);

    // Per frame: stops the effects started 8 or more seconds ago (monotonic clock).
    void update(float dt);

    // Effects still waiting for their expiry.
    size_t playingCount() const { return playing.size(); }

private:
    GameAudioManager();
    ~GameAudioManager() override;
    bool gate() const;
    void threadUpdata(const std::vector<std::string>& paths);
    void joinPreload();

    struct PlayingEffect {
        double startSeconds;  // monotonic
        int handle;
    };

    std::atomic<bool> effectsLoaded{false};
    std::thread preloadThread;
    int currentMusic = -1;
    std::vector<PlayingEffect> playing;
};
