// The cache of particle-effect prototypes loaded from "particles/%s.p" by name and quality. The cache
// owns each prototype; callers never show one but take a copy() for each use.
#pragma once

#include <list>
#include <map>
#include <string>

class ParticleEffect;

class GameParticlesManager {
public:
    static GameParticlesManager* getInstance();
    // Releases every cached prototype and deletes the instance.
    static void removeSelf();

    // The key and file name of `name` at `quality`: the name itself for 2 (high), the name followed by
    // "_middle" for 1 and by "_low" for anything else.
    static std::string keyFor(const char* name, int quality);

    // The cached prototype for the key, loaded and cached on first use; null when the name is unsafe or
    // the file cannot be loaded (nothing is cached then).
    ParticleEffect* getParticle(const char* name, int quality);
    // Loads and caches the key when it is not cached; false only when it cannot be loaded.
    bool addParticle(const char* name, int quality);
    // Loads the waiting names (all, or the first) at quality 2. Nothing fills the list.
    void preLoadResource(bool all);
    void readPreSource() {}
    // Releases every cached prototype.
    void removeAllParticle();

    size_t cachedCount() const { return m_particles.size(); }

private:
    GameParticlesManager() = default;
    ~GameParticlesManager();
    ParticleEffect* load(const std::string& key);

    std::map<std::string, ParticleEffect*> m_particles;  // one reference each
    std::list<std::string> m_waiting;
};
