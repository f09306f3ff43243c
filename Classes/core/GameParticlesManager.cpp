// Loading and caching of particle-effect prototypes.
#include "core/GameParticlesManager.h"

#include "core/GameResourceName.h"
#include "particle/ParticleEffect.h"

namespace {

GameParticlesManager* g_instance = nullptr;

}  // namespace

GameParticlesManager* GameParticlesManager::getInstance()
{
    if (!g_instance) g_instance = new GameParticlesManager();
    return g_instance;
}

void GameParticlesManager::removeSelf()
{
    // The destructor releases the cached prototypes, so a later getInstance starts with an empty
    // cache.
    delete g_instance;
    g_instance = nullptr;
}

GameParticlesManager::~GameParticlesManager()
{
    removeAllParticle();
}

std::string GameParticlesManager::keyFor(const char* name, int quality)
{
    // A null name counts as empty; at quality 2 the key is then empty and load refuses it.
    std::string key = name ? name : "";
    if (quality == 2) return key;
    return key + (quality == 1 ? "_middle" : "_low");
}

ParticleEffect* GameParticlesManager::load(const std::string& key)
{
    // Effect names come from server tables before they become paths.
    if (!GameResourceName::check(key, "particle")) return nullptr;
    // The quality suffix is already in the key: "fire" at quality 1 loads
    // "particles/fire_middle.p".
    const std::string path = "particles/" + key + ".p";
    ParticleEffect* effect = ParticleEffect::create(path.c_str());
    // A failure is not remembered, so the next request for this key tries the file again.
    if (!effect) return nullptr;
    // This is the cache's own reference, given back in removeAllParticle.
    effect->retain();
    m_particles[key] = effect;
    return effect;
}

ParticleEffect* GameParticlesManager::getParticle(const char* name, int quality)
{
    const std::string key = keyFor(name, quality);
    auto it = m_particles.find(key);
    if (it != m_particles.end()) return it->second;
    // Reached only for a key not in the map; load overwrites the entry, and replacing a cached one
    // would lose its reference.
    return load(key);
}

bool GameParticlesManager::addParticle(const char* name, int quality)
{
    const std::string key = keyFor(name, quality);
    if (m_particles.count(key)) return true;
    return load(key) != nullptr;
}

void GameParticlesManager::preLoadResource(bool all)
{
    if (m_waiting.empty()) return;
    if (all) {
        for (const std::string& name : m_waiting) addParticle(name.c_str(), 2);
        m_waiting.clear();
        return;
    }
    addParticle(m_waiting.front().c_str(), 2);
    // The name is dropped even when loading failed, so one bad name cannot block those behind it.
    m_waiting.pop_front();
}

void GameParticlesManager::removeAllParticle()
{
    // Callers holding a prototype from getParticle without their own reference must not use it
    // after this.
    for (auto& entry : m_particles) entry.second->release();
    m_particles.clear();
}
