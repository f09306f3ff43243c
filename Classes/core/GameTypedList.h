// A list of callbacks that takes only callbacks of one argument type and passes that type.
#pragma once

#include "core/GameDelegateFor.h"
#include "core/GameDelegateList.h"

// As GameDelegateList (entries may append, remove or clear, or destroy the owner, while they run).
template <class Param> class GameTypedList {
public:
    // Appends `delegate` (owned); null or one already held is ignored.
    void append(GameDelegateFor<Param>* delegate) { m_list.append(delegate); }
    // Unlinks and deletes `delegate`; false when it is not held.
    bool remove(GameDelegateBase* delegate) { return m_list.remove(delegate); }
    // Unlinks and deletes every entry of `receiver`; returns how many went.
    int removeReceiver(const void* receiver) { return m_list.removeReceiver(receiver); }
    void clear() { m_list.clear(); }
    int size() const { return m_list.size(); }
    bool contains(const GameDelegateBase* delegate) const { return m_list.contains(delegate); }

    // Invokes every entry held when the call began and still held at its turn, in list order.
    void invokeAll(Param arg) { m_list.invokeAll(GameDelegateArg<Param>::pass(arg)); }

private:
    GameDelegateList m_list;
};
