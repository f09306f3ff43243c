// The player's local settings (music, sound, effect quality, aiming mode, update progress flags): integers
// kept as decimal texts in the property list "setconf.dat" in the writable folder.
#pragma once

#include "engine/platform/Value.h"

#include <string>

// Main thread only. Every change reaches the file at once.
class GameSetConf {
public:
    // The settings, loaded on first use: from the file when it exists (keys missing or empty there take
    // their defaults in memory only), else all defaults, written to a new file. A zero-byte or malformed
    // file reads as all defaults.
    static GameSetConf* getInstance();
    // Deletes the settings (writing the file one last time); the next getInstance() reads the file again.
    static void removeSelf();

    // The value's leading decimal number; 0 when the key is missing, empty or not a number.
    int getSetConf(const char* key) const;
    // Sets `key` (added when new) to the decimal text of `value` and writes the whole file.
    void addSetConf(const char* key, int value);
    // True when `key` has a non-empty value.
    bool isExit(const char* key) const;
    // Writes every setting to the file (whole, through a temporary file); a failure keeps the old file (the file
    // layer logs it).
    void write();

    // The file: the writable folder (when the settings were loaded) + "setconf.dat".
    const std::string& getPath() const { return m_path; }

private:
    GameSetConf();
    virtual ~GameSetConf();
    GameSetConf(const GameSetConf&) = delete;
    GameSetConf& operator=(const GameSetConf&) = delete;

    void load();
    const engine::Value* find(const char* key) const;

    static GameSetConf* s_instance;
    engine::ValueMap m_settings;
    std::string m_path;
};
