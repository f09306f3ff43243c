// A holder of a list of callbacks.
#include "core/GameDelegateList.h"

#include "core/GameDelegateBase.h"
#include "engine/Log.h"

#include <algorithm>

// Calls a changing set of callbacks by index, which holds up because the vector never shrinks
// while a dispatch runs. Removal then leaves a null hole and hands the callback to the guard, and
// the outermost dispatch closes the holes. `m_count` is kept apart from the vector's size because
// holes do not count as entries.
GameDelegateList::~GameDelegateList()
{
    clear();
}

void GameDelegateList::append(GameDelegateBase* delegate)
{
    if (!delegate) return;
    if (contains(delegate)) {
        engine::log("GameDelegateList: callback %p is already held", static_cast<void*>(delegate));
        return;
    }
    m_items.push_back(delegate);
    ++m_count;
}

bool GameDelegateList::remove(GameDelegateBase* delegate)
{
    if (!delegate) return false;
    auto it = std::find(m_items.begin(), m_items.end(), delegate);
    if (it == m_items.end()) return false;
    if (m_guard.dispatching()) {
        *it = nullptr;
    } else {
        m_items.erase(it);
    }
    --m_count;
    m_guard.retire(delegate);
    return true;
}

int GameDelegateList::removeReceiver(const void* receiver)
{
    // Collected first because remove() may erase from m_items, which would invalidate a loop over
    // it.
    std::vector<GameDelegateBase*> theirs;
    for (GameDelegateBase* d : m_items)
        if (d && d->GetObject() == receiver) theirs.push_back(d);
    for (GameDelegateBase* d : theirs) remove(d);
    return static_cast<int>(theirs.size());
}

void GameDelegateList::clear()
{
    m_count = 0;
    if (m_guard.dispatching()) {
        // The running dispatch still indexes the list: leave holes, compacted when it ends.
        for (GameDelegateBase*& d : m_items) {
            m_guard.retire(d);
            d = nullptr;
        }
        return;
    }
    std::vector<GameDelegateBase*> items;
    items.swap(m_items);
    for (GameDelegateBase* d : items) m_guard.retire(d);
}

bool GameDelegateList::contains(const GameDelegateBase* delegate) const
{
    return delegate && std::find(m_items.begin(), m_items.end(), delegate) != m_items.end();
}

void GameDelegateList::invokeAll(void* arg)
{
    GameDelegateGuard::Scope scope(m_guard);
    // Entries appended during the dispatch lie beyond `n` and wait for the next one.
    const size_t n = m_items.size();
    // If A removes B and appends D in a list of A, B, C, the vector becomes A, null, C, D. With n
    // = 3, C still runs, D waits, and compacting leaves A, C, D.
    for (size_t i = 0; i < n && i < m_items.size(); ++i) {
        GameDelegateBase* delegate = m_items[i];
        if (!delegate) continue;
        delegate->Invoke(arg);
        // The list itself may be gone here, so not even m_items can be read.
        if (!scope.holderAlive()) return;
    }
    if (scope.outermost()) compact();
}

void GameDelegateList::compact()
{
    m_items.erase(std::remove(m_items.begin(), m_items.end(), nullptr), m_items.end());
}
