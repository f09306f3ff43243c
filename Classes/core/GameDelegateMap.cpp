// A holder of callbacks by name.
#include "core/GameDelegateMap.h"

#include "core/GameDelegateBase.h"

// Owns callbacks by name. Whatever is replaced, removed or still held at destruction goes to the
// one guard that invoke() opens a scope on around each call, and set() and remove() update the map
// before retiring.
GameDelegateMap::~GameDelegateMap()
{
    for (auto& entry : m_delegates) m_guard.retire(entry.second);
}

void GameDelegateMap::set(const std::string& name, GameDelegateBase* delegate)
{
    if (!delegate) {
        remove(name);
        return;
    }
    // A new name gets a null entry here, so `old` may be null below.
    GameDelegateBase*& slot = m_delegates[name];
    // Without this return, the callback still held would be retired.
    if (slot == delegate) return;
    GameDelegateBase* old = slot;
    slot = delegate;
    m_guard.retire(old);
}

bool GameDelegateMap::remove(const std::string& name)
{
    auto it = m_delegates.find(name);
    if (it == m_delegates.end()) return false;
    GameDelegateBase* old = it->second;
    m_delegates.erase(it);
    m_guard.retire(old);
    return true;
}

GameDelegateBase* GameDelegateMap::find(const std::string& name) const
{
    auto it = m_delegates.find(name);
    return it == m_delegates.end() ? nullptr : it->second;
}

bool GameDelegateMap::invoke(const std::string& name, void* arg)
{
    GameDelegateBase* delegate = find(name);
    if (!delegate) return false;
    GameDelegateGuard::Scope scope(m_guard);
    // Nothing of the map is touched after the call.
    delegate->Invoke(arg);
    return true;
}
