// A one-callback holder that takes only callbacks of one argument type and passes that type.
#pragma once

#include "core/GameDelegateFor.h"
#include "core/GameDelegateSlot.h"

// As GameDelegateSlot (the callback may set or clear the slot, or destroy its owner, while it runs).
template <class Param> class GameTypedSlot {
public:
    // Takes ownership of `delegate` (null clears); the one held so far is deleted.
    void set(GameDelegateFor<Param>* delegate) { m_slot.set(delegate); }
    GameDelegateBase* get() const { return m_slot.get(); }
    explicit operator bool() const { return static_cast<bool>(m_slot); }
    // Clears the slot when its callback's receiver is `receiver` (a screen going away).
    void clearIfReceiver(const void* receiver)
    {
        if (m_slot.get() && m_slot.get()->GetObject() == receiver) m_slot.set(nullptr);
    }

    // Invokes the held callback with `arg`; false when the slot is empty.
    bool invoke(Param arg) { return m_slot.invoke(GameDelegateArg<Param>::pass(arg)); }

private:
    GameDelegateSlot m_slot;
};
