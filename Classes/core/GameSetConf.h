// The player's local settings (music, sound effects, effect quality, aiming mode, update flags) as
// integers in the property list "setconf.dat" in the writable folder; every change is written at once.
#pragma once

#include "engine/platform/Value.h"

#include <string>

class GameSetConf {
public:
    // The settings, loaded from the file on first use (defaults when it is missing, empty or damaged).
    static GameSetConf* getInstance();
    // Writes the file one last time and deletes the settings; the next getInstance() loads again.
    static void removeSelf();

    // The value's leading decimal digits; 0 when the key is missing, empty or not a number.
    int getSetConf(const char* key) const;
    // Sets the key (adding it when new) and writes the whole file.
    void addSetConf(const char* key, int value);
    // True when the key has a non-empty value.
    bool isExit(const char* key) const;
    // Writes the whole dictionary through a temporary file renamed over the old one.
    void write();

    // The settings file's full path.
    const std::string& getPath() const { return m_path; }

    virtual ~GameSetConf();
    GameSetConf(const GameSetConf&) = delete;
    GameSetConf& operator=(const GameSetConf&) = delete;

private:
    GameSetConf();
    void load();

    engine::ValueMap m_settings;
    std::string m_path;
};
