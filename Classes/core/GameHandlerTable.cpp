// The hub's reply handlers by wire id.
#include "core/GameHandlerTable.h"

#include "core/GameDelegateBase.h"

// Owns handlers in an array indexed by wire id, with a map for names whose id look-up is negative.
// Calls that take a name resolve it first, then use one store or the other. Slots are updated
// before the old handler is retired.
GameHandlerTable::~GameHandlerTable()
{
    for (GameDelegateBase*& delegate : m_byId) {
        // Handlers held by name are not touched here; m_byName retires them in its own destructor,
        // after this body.
        m_guard.retire(delegate);
        delegate = nullptr;
    }
}

void GameHandlerTable::set(const char* typeName, GameDelegateBase* delegate)
{
    const int id = QuorProtoMgr::getProtoIndex(typeName);
    if (id < 0) {
        // The map takes a std::string, which must not be built from a null pointer.
        if (typeName) m_byName.set(typeName, delegate);
        return;
    }
    GameDelegateBase*& slot = m_byId[id];
    if (slot == delegate) return;
    GameDelegateBase* old = slot;
    slot = delegate;
    m_guard.retire(old);
}

bool GameHandlerTable::remove(const char* typeName)
{
    const int id = QuorProtoMgr::getProtoIndex(typeName);
    if (id < 0) return typeName && m_byName.remove(typeName);
    GameDelegateBase* old = m_byId[id];
    if (!old) return false;
    m_byId[id] = nullptr;
    m_guard.retire(old);
    return true;
}

GameDelegateBase* GameHandlerTable::find(const char* typeName) const
{
    const int id = QuorProtoMgr::getProtoIndex(typeName);
    if (id < 0) return typeName ? m_byName.find(typeName) : nullptr;
    return m_byId[id];
}

bool GameHandlerTable::invoke(int id, void* arg)
{
    // The id indexes a fixed array, so both ends are checked first.
    if (id < 0 || id >= QuorProtoMgr::kProtoCount) return false;
    GameDelegateBase* delegate = m_byId[id];
    if (!delegate) return false;
    GameDelegateGuard::Scope scope(m_guard);
    // Nothing of the table is touched after the call.
    delegate->Invoke(arg);
    return true;
}

bool GameHandlerTable::invoke(const std::string& typeName, void* arg)
{
    const int id = QuorProtoMgr::getProtoIndex(typeName.c_str());
    return id < 0 ? m_byName.invoke(typeName, arg) : invoke(id, arg);
}
