// Update times of the reference tables: changed in memory as replies are stored, written on demand
// and when the object goes.
#include "core/GameUpdateTime.h"

#include "engine/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

#include "core/NbxPhoneUtils.h"

#include <string>

GameUpdateTime* GameUpdateTime::s_instance = nullptr;

namespace {

// The writable folder, the application version and "/", then "data/".
std::string dataFolder()
{
    return engine::FileUtils::getInstance()->getWritablePath() + std::to_string(NbxPhoneUtils::getApkVersion()) +
           "/data/";
}

std::string filePath()
{
    return dataFolder() + "updatetime.dat";
}

}  // namespace

GameUpdateTime* GameUpdateTime::getInstance()
{
    if (!s_instance) {
        s_instance = new GameUpdateTime();
        // A process that died mid-write left its temporary file behind.
        engine::FileUtils::getInstance()->removeStaleTemporaries(filePath());
        s_instance->load(engine::FileUtils::getInstance()->isFileExist(filePath()));
    }
    return s_instance;
}

void GameUpdateTime::removeSelf()
{
    delete s_instance;
    s_instance = nullptr;
}

GameUpdateTime::~GameUpdateTime()
{
    write();
}

void GameUpdateTime::load(bool exists)
{
    // A zero-byte file reads as an empty dictionary without a log line; a malformed one logs.
    m_times = exists ? engine::Plist::readDictionary(filePath()) : engine::ValueMap();
}

int GameUpdateTime::getUpdateTime(const char* key) const
{
    if (!key) return 0;
    auto it = m_times.find(key);
    return it == m_times.end() ? 0 : it->second.asInt();
}

void GameUpdateTime::addUpdateTime(const char* key, int time)
{
    if (!key) return;
    m_times[key] = engine::Value(std::to_string(time));
}

bool GameUpdateTime::write() const
{
    const std::string folder = dataFolder();
    const std::string path = folder + "updatetime.dat";
    if (!engine::FileUtils::getInstance()->createDirectory(folder, 0700) ||
        !engine::Plist::writeDictionary(m_times, path)) {
        engine::log("GameUpdateTime: could not write %s", path.c_str());
        return false;
    }
    return true;
}
