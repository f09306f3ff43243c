// The update times of the reference tables, "updatetime.dat" in the versioned data folder: per reply
// type name, the time of the newest stored rows, which every reference request sends back.
#pragma once

#include "engine/platform/Value.h"

class GameUpdateTime {
public:
    // The one object; on first use it loads the file when it exists.
    static GameUpdateTime* getInstance();
    // Writes the file, then destroys the object; the next getInstance() reads the file again.
    static void removeSelf();

    // exists and the file holds at least one byte: parse it; else (or when it is no property list)
    // start from an empty dictionary.
    void load(bool exists);
    // The stored time; 0 when the key is missing or its text empty.
    int getUpdateTime(const char* key) const;
    // Stores the time as a decimal text, in memory only.
    void addUpdateTime(const char* key, int time);
    // Writes the dictionary whole to the file (through a temporary file), creating the data folder
    // when missing. False, with a log line, when it could not be written.
    bool write() const;

private:
    GameUpdateTime() = default;
    ~GameUpdateTime();
    GameUpdateTime(const GameUpdateTime&) = delete;
    GameUpdateTime& operator=(const GameUpdateTime&) = delete;

    static GameUpdateTime* s_instance;
    engine::ValueMap m_times;
};
