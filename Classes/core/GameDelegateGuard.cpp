// Deferred deletion for callback holders.
#include "core/GameDelegateGuard.h"

#include "core/GameDelegateBase.h"

#include <vector>

// Keeps the bookkeeping of running dispatches in a heap object that can outlive the guard. `refs`
// starts at 1 for the guard and grows by one per open Scope, while `depth` counts the Scopes
// alone. If a callback destroys the holder, `alive` turns false and the open Scope still has valid
// state to read and to clean up.
struct GameDelegateGuardState {
    int refs = 1;
    int depth = 0;
    bool alive = true;
    std::vector<GameDelegateBase*> retired;

    void release()
    {
        if (--refs == 0) delete this;
    }

    void deleteRetired()
    {
        // A deleted callback never calls back, but swap first so the list is never walked while it changes.
        std::vector<GameDelegateBase*> doomed;
        doomed.swap(retired);
        for (GameDelegateBase* d : doomed) delete d;
    }
};

GameDelegateGuard::GameDelegateGuard() : m_state(new GameDelegateGuardState()) {}

GameDelegateGuard::~GameDelegateGuard()
{
    m_state->alive = false;
    if (m_state->depth == 0) m_state->deleteRetired();
    m_state->release();
}

void GameDelegateGuard::retire(GameDelegateBase* delegate)
{
    if (!delegate) return;
    if (m_state->depth > 0) {
        m_state->retired.push_back(delegate);
    } else {
        delete delegate;
    }
}

bool GameDelegateGuard::dispatching() const
{
    return m_state->depth > 0;
}

GameDelegateGuard::Scope::Scope(GameDelegateGuard& guard) : m_state(guard.m_state)
{
    ++m_state->refs;
    ++m_state->depth;
}

GameDelegateGuard::Scope::~Scope()
{
    // The release must come last, since it may free the state that this line uses.
    if (--m_state->depth == 0 && !m_state->retired.empty()) m_state->deleteRetired();
    m_state->release();
}

bool GameDelegateGuard::Scope::holderAlive() const
{
    return m_state->alive;
}

bool GameDelegateGuard::Scope::outermost() const
{
    return m_state->depth == 1;
}
