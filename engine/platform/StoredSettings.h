// The application's stored key/value settings: strings, integers and booleans kept in a property list
// ("settings.plist") in the writable folder. Changes stay in memory until flush(). Main thread.
#pragma once

#include <string>

#include "engine/platform/Value.h"

namespace engine {

class StoredSettings {
public:
    // Loaded from the writable folder on first use; a malformed file gives empty settings and one log line.
    static StoredSettings* getInstance();
    // Forgets the loaded settings without writing them (tests; a changed writable folder).
    static void destroyInstance();

    // The stored value, or `fallback` when the key is missing.
    std::string getStringForKey(const std::string& key, const std::string& fallback = std::string()) const;
    int getIntegerForKey(const std::string& key, int fallback = 0) const;
    bool getBoolForKey(const std::string& key, bool fallback = false) const;
    bool hasKey(const std::string& key) const;

    void setStringForKey(const std::string& key, const std::string& value);
    void setIntegerForKey(const std::string& key, int value);
    void setBoolForKey(const std::string& key, bool value);
    void deleteValueForKey(const std::string& key);

    // Writes every setting to the file atomically; false (and the old file kept) when writing fails.
    bool flush();
    // The file's full path.
    const std::string& getFilePath() const { return m_path; }

private:
    StoredSettings();
    const Value* find(const std::string& key) const;

    std::string m_path;
    ValueMap m_values;
};

}  // namespace engine
