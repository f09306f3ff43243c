// The game's fixed table of sound files, addressed by SoundId.
#pragma once

// An index into the sound table: 0..103 effects, 104 the one music track.
typedef int SoundId;

class GameSoundTable {
public:
    static constexpr int SOUND_COUNT = 105;
    static constexpr SoundId MUSIC_FIGHT = 104;
    // The file of `id` ("soundandroid/..."), or null outside 0..104.
    static const char* fileOf(SoundId id);

    GameSoundTable() = delete;
};
