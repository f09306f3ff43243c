// The singleton side of a data manager: created on first use, destroyed by removeSelf(), so that the
// next use (a new session, the next test) starts from a fresh, empty manager.
#pragma once

#include "data/GameDataManagerBase.h"

// `Manager` derives from GameDataManager<Manager> and makes it a friend when its constructor and
// destructor are private.
template <class Manager> class GameDataManager : public GameDataManagerBase {
public:
    // The single manager, created on first use.
    static Manager* getInstance()
    {
        if (!s_instance) s_instance = new Manager();
        return s_instance;
    }
    // Destroys the manager with everything it owns and forgets it; nothing when there is none. Safe
    // from inside one of the manager's own handlers.
    static void removeSelf()
    {
        Manager* instance = s_instance;
        s_instance = nullptr;
        delete instance;
    }
    // True while a manager exists.
    static bool hasInstance() { return s_instance != nullptr; }

    // Taken by a handler before it calls listeners, which may end this manager and even make a new
    // one: afterwards it is true only while this very manager is still the one in use.
    class AliveToken {
    public:
        explicit AliveToken(unsigned long long generation) : m_generation(generation) {}
        explicit operator bool() const { return s_instance && s_instance->generation() == m_generation; }

    private:
        unsigned long long m_generation;
    };
    AliveToken aliveToken() const { return AliveToken(generation()); }

protected:
    GameDataManager() = default;
    ~GameDataManager() override = default;

private:
    inline static Manager* s_instance = nullptr;
};
