// A holder of one callback (a set...Delegate slot, a pending request, a connection callback).
#pragma once

#include "core/GameDelegateGuard.h"

class GameDelegateBase;

class GameDelegateSlot {
public:
    GameDelegateSlot() = default;
    // Deletes the held callback (after its call, if it is the one destroying this slot's owner).
    ~GameDelegateSlot();
    GameDelegateSlot(const GameDelegateSlot&) = delete;
    GameDelegateSlot& operator=(const GameDelegateSlot&) = delete;

    // Takes ownership of `delegate` (null clears). The callback held so far is deleted unless it is
    // `delegate` itself; while it is running, its deletion waits until its call returns.
    void set(GameDelegateBase* delegate);
    // Gives up the held callback without deleting it; the caller owns the result.
    GameDelegateBase* release();
    GameDelegateBase* get() const { return m_delegate; }
    explicit operator bool() const { return m_delegate != nullptr; }

    // Invokes the held callback with `arg`; false when the slot is empty. The callback may set or
    // clear this slot, or destroy its owner, while it runs.
    bool invoke(void* arg);

private:
    GameDelegateGuard m_guard;
    GameDelegateBase* m_delegate = nullptr;
};
