// A holder of a list of callbacks (append...Delegate / remove...Delegate), called in list order.
#pragma once

#include "core/GameDelegateGuard.h"

#include <vector>

class GameDelegateBase;

class GameDelegateList {
public:
    GameDelegateList() = default;
    // Deletes every callback still held (a running one after its call returns).
    ~GameDelegateList();
    GameDelegateList(const GameDelegateList&) = delete;
    GameDelegateList& operator=(const GameDelegateList&) = delete;

    // Appends `delegate` and owns it from then on. Null, or a pointer already held, is ignored: holding
    // one pointer twice would delete it twice.
    void append(GameDelegateBase* delegate);
    // Unlinks and deletes the entry that is `delegate`; false when it is not held.
    bool remove(GameDelegateBase* delegate);
    // Unlinks and deletes every entry whose receiver is `receiver` (an object going away that keeps
    // no pointer to its callbacks); returns how many went.
    int removeReceiver(const void* receiver);
    // Deletes every entry.
    void clear();
    // Number of entries held.
    int size() const { return m_count; }
    bool contains(const GameDelegateBase* delegate) const;

    // Invokes, in list order, every entry that was held when the call began and is still held when
    // its turn comes. Entries may append, remove or clear, or destroy the list's owner, while they run.
    void invokeAll(void* arg);

private:
    void compact();

    GameDelegateGuard m_guard;
    // Entries removed during a dispatch become null until the outermost dispatch ends.
    std::vector<GameDelegateBase*> m_items;
    int m_count = 0;
};
