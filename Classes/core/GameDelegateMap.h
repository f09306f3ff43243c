// A holder of callbacks by name (the hub's reply handlers, keyed by message type name).
#pragma once

#include "core/GameDelegateGuard.h"

#include <map>
#include <string>

class GameDelegateBase;

class GameDelegateMap {
public:
    GameDelegateMap() = default;
    // Deletes every callback still held (a running one after its call returns).
    ~GameDelegateMap();
    GameDelegateMap(const GameDelegateMap&) = delete;
    GameDelegateMap& operator=(const GameDelegateMap&) = delete;

    // Holds `delegate` (owned) under `name`; a different callback held there is deleted. Null removes.
    void set(const std::string& name, GameDelegateBase* delegate);
    // Deletes the callback under `name`; false when there is none.
    bool remove(const std::string& name);
    GameDelegateBase* find(const std::string& name) const;
    int size() const { return static_cast<int>(m_delegates.size()); }

    // Invokes the callback under `name` with `arg`; false when there is none. The callback may set or
    // remove entries (its own included) or destroy the map's owner while it runs.
    bool invoke(const std::string& name, void* arg);

private:
    GameDelegateGuard m_guard;
    std::map<std::string, GameDelegateBase*> m_delegates;
};
