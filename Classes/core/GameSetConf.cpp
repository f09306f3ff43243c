// The settings file: defaults, loading and whole-file writes.
#include "core/GameSetConf.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

#include <cstdio>

namespace {

struct Default {
    const char* key;
    int value;
};

// In the order the keys are created.
const Default kDefaults[] = {
    {"set_music", 1},           {"set_soundEffect", 1},         {"set_old_version", 0},      {"set_is_newversion", 1},
    {"set_is_updatafinish", 1}, {"set_is_uncompressfinish", 1}, {"set_attack_direction", 0}, {"set_show_prop0", 0},
    {"set_show_prop1", 0},      {"set_show_prop2", 0},          {"set_show_prop3", 0},       {"set_show_prop4", 0},
    {"set_show_prop5", 0},      {"set_effect_quality", 0},
};

std::string decimal(int value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}

}  // namespace

GameSetConf* GameSetConf::s_instance = nullptr;

GameSetConf* GameSetConf::getInstance()
{
    if (!s_instance) {
        s_instance = new GameSetConf();
        s_instance->load();
    }
    return s_instance;
}

void GameSetConf::removeSelf()
{
    delete s_instance;
    s_instance = nullptr;
}

GameSetConf::GameSetConf() = default;

GameSetConf::~GameSetConf()
{
    write();
}

void GameSetConf::load()
{
    // Kept, so that every write (the last one too) goes to the file that was read.
    m_path = engine::FileUtils::getInstance()->getWritablePath() + "setconf.dat";
    // A process that died mid-write left its temporary file behind.
    engine::FileUtils::getInstance()->removeStaleTemporaries(m_path);
    const bool exists = engine::FileUtils::getInstance()->isFileExist(m_path);
    // A malformed file reads as an empty dictionary (with a log line), so every key takes its default.
    if (exists) m_settings = engine::Plist::readDictionary(m_path);
    for (const Default& entry : kDefaults) {
        auto it = m_settings.find(entry.key);
        if (it == m_settings.end() || it->second.asString().empty()) m_settings[entry.key] = decimal(entry.value);
    }
    if (!exists) write();
}

const engine::Value* GameSetConf::find(const char* key) const
{
    if (!key) return nullptr;
    auto it = m_settings.find(key);
    return it == m_settings.end() ? nullptr : &it->second;
}

int GameSetConf::getSetConf(const char* key) const
{
    const engine::Value* value = find(key);
    return value ? value->asInt() : 0;
}

void GameSetConf::addSetConf(const char* key, int value)
{
    if (!key) return;
    m_settings[key] = decimal(value);
    write();
}

bool GameSetConf::isExit(const char* key) const
{
    const engine::Value* value = find(key);
    return value && !value->asString().empty();
}

void GameSetConf::write()
{
    // The file layer logs a failed write and keeps the old file; callers go on with the values in memory.
    engine::Plist::writeDictionary(m_settings, m_path);
}
