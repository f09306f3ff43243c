// Loading, defaults and atomic writing of "setconf.dat".
#include "core/GameSetConf.h"

#include "engine/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

#include <string>

namespace {

GameSetConf* g_instance = nullptr;

struct Default {
    const char* key;
    int value;
};

// In the order the keys are created.
const Default DEFAULTS[] = {
    {"set_music", 1},           {"set_soundEffect", 1},         {"set_old_version", 0},      {"set_is_newversion", 1},
    {"set_is_updatafinish", 1}, {"set_is_uncompressfinish", 1}, {"set_attack_direction", 0}, {"set_show_prop0", 0},
    {"set_show_prop1", 0},      {"set_show_prop2", 0},          {"set_show_prop3", 0},       {"set_show_prop4", 0},
    {"set_show_prop5", 0},      {"set_effect_quality", 0},
};

engine::Value decimal(int value)
{
    return engine::Value(std::to_string(value));
}

}  // namespace

GameSetConf* GameSetConf::getInstance()
{
    if (!g_instance) {
        g_instance = new GameSetConf();
        g_instance->load();
    }
    return g_instance;
}

void GameSetConf::removeSelf()
{
    delete g_instance;
    g_instance = nullptr;
}

GameSetConf::GameSetConf() = default;

GameSetConf::~GameSetConf()
{
    write();
}

void GameSetConf::load()
{
    engine::FileUtils* files = engine::FileUtils::getInstance();
    m_path = files->getWritablePath() + "setconf.dat";
    if (files->isFileExist(m_path)) {
        // An empty or damaged file reads as an empty dictionary: the defaults below fill it in.
        m_settings = engine::Plist::readDictionary(m_path);
        for (const Default& d : DEFAULTS)
            if (!isExit(d.key)) m_settings[d.key] = decimal(d.value);
        return;
    }
    m_settings.clear();
    for (const Default& d : DEFAULTS) m_settings[d.key] = decimal(d.value);
    write();
}

int GameSetConf::getSetConf(const char* key) const
{
    if (!key) return 0;
    auto it = m_settings.find(key);
    return it == m_settings.end() ? 0 : it->second.asInt();
}

void GameSetConf::addSetConf(const char* key, int value)
{
    if (!key) return;
    m_settings[key] = decimal(value);
    write();
}

bool GameSetConf::isExit(const char* key) const
{
    if (!key) return false;
    auto it = m_settings.find(key);
    return it != m_settings.end() && !it->second.asString().empty();
}

void GameSetConf::write()
{
    if (m_path.empty()) return;
    if (!engine::Plist::writeDictionary(m_settings, m_path))
        engine::log("GameSetConf: cannot write %s", m_path.c_str());
}
