// The hub's reply handlers: one per received message type, found by the type's wire id so that a
// received frame reaches its handler with an array index instead of a look-up by name.
#pragma once

#include "core/GameDelegateGuard.h"
#include "core/GameDelegateMap.h"
#include "proto/QuorProtoMgr.h"

#include <string>

class GameDelegateBase;

class GameHandlerTable {
public:
    GameHandlerTable() = default;
    // Deletes every handler still held (a running one after its call returns).
    ~GameHandlerTable();
    GameHandlerTable(const GameHandlerTable&) = delete;
    GameHandlerTable& operator=(const GameHandlerTable&) = delete;

    // Holds `delegate` (owned) for `typeName`, deleting a different one held there; null removes.
    // A name without a wire id is still held, by name.
    void set(const char* typeName, GameDelegateBase* delegate);
    // Deletes the handler of `typeName`; false when there is none.
    bool remove(const char* typeName);

    // The handler of `typeName` (still owned by the table), or null.
    GameDelegateBase* find(const char* typeName) const;

    // Invokes the handler of wire id `id` with `arg`; false when there is none. The handler may set or
    // remove handlers (its own included) or destroy the table's owner while it runs.
    bool invoke(int id, void* arg);
    // The same for a type name (the name's id is looked up; names without one go by name).
    bool invoke(const std::string& typeName, void* arg);

private:
    GameDelegateGuard m_guard;
    GameDelegateBase* m_byId[QuorProtoMgr::kProtoCount] = {};
    // Names the wire table does not know: nothing is ever received under them, but a caller may
    // register and dispatch them by hand.
    GameDelegateMap m_byName;
};
