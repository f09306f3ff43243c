/*
 * Keeps one in-memory map of settings that is filled from the property list when the instance is
 * created and written back as a whole by flush(). The getters go through find() and convert the
 * stored value to the requested kind, while the setters replace map entries without touching the
 * disk. A change that is not flushed is lost when the instance is destroyed.
 */
#include "engine/platform/StoredSettings.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

namespace engine {
namespace {
StoredSettings* g_settings = nullptr;
}

StoredSettings* StoredSettings::getInstance()
{
    if (!g_settings) g_settings = new StoredSettings();
    return g_settings;
}

void StoredSettings::destroyInstance()
{
    delete g_settings;
    // Cleared so that the next getInstance() loads the file again; pointers obtained earlier are
    // dangling from here on.
    g_settings = nullptr;
}

StoredSettings::StoredSettings() : m_path(FileUtils::getInstance()->getWritablePath() + "settings.plist")
{
    // A process that died mid-write left its temporary file behind.
    FileUtils::getInstance()->removeStaleTemporaries(m_path);
    // Tested first because readDictionary logs a missing file, which is normal before the first
    // flush.
    if (FileUtils::getInstance()->isFileExist(m_path)) m_values = Plist::readDictionary(m_path);
}

const Value* StoredSettings::find(const std::string& key) const
{
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

std::string StoredSettings::getStringForKey(const std::string& key, const std::string& fallback) const
{
    const Value* v = find(key);
    return v ? v->asString() : fallback;
}

int StoredSettings::getIntegerForKey(const std::string& key, int fallback) const
{
    const Value* v = find(key);
    // The fallback covers a missing key, not a failed conversion: a stored string "abc" gives 0
    // here.
    return v ? v->asInt() : fallback;
}

bool StoredSettings::getBoolForKey(const std::string& key, bool fallback) const
{
    const Value* v = find(key);
    return v ? v->asBool() : fallback;
}

bool StoredSettings::hasKey(const std::string& key) const
{
    return find(key) != nullptr;
}

void StoredSettings::setStringForKey(const std::string& key, const std::string& value)
{
    m_values[key] = Value(value);
}

void StoredSettings::setIntegerForKey(const std::string& key, int value)
{
    m_values[key] = Value(value);
}

void StoredSettings::setBoolForKey(const std::string& key, bool value)
{
    m_values[key] = Value(value);
}

void StoredSettings::deleteValueForKey(const std::string& key)
{
    m_values.erase(key);
}

bool StoredSettings::flush()
{
    return Plist::writeDictionary(m_values, m_path);
}

}  // namespace engine
