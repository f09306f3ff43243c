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

protected:
    GameDataManager() = default;
    ~GameDataManager() override = default;

private:
    inline static Manager* s_instance = nullptr;
};
