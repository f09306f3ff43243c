// A callback that knows the type of its argument, so that a holder can ask for the right kind of
// handler at compile time and the handler receives the argument typed.
#pragma once

#include "core/GameDelegateBase.h"

// `Param` is the handler's parameter: `const T&` for a value that is always there (a received message,
// a record), `const T*` where the holder may pass null (and says so). It is still invoked through the
// untyped Invoke(void*) that every holder calls, with a pointer to a T.
template <class Param> class GameDelegateFor : public GameDelegateBase {
public:
    using GameDelegateBase::GameDelegateBase;
};

// How a holder hands a typed argument to the untyped Invoke, and how the callback takes it back.
template <class Param> struct GameDelegateArg;

template <class T> struct GameDelegateArg<const T&> {
    static void* pass(const T& value) { return const_cast<void*>(static_cast<const void*>(&value)); }
    // A reference handler is never called with null.
    static bool accepts(const void* arg) { return arg != nullptr; }
    static const T& take(void* arg) { return *static_cast<const T*>(arg); }
};

template <class T> struct GameDelegateArg<const T*> {
    static void* pass(const T* value) { return const_cast<void*>(static_cast<const void*>(value)); }
    static bool accepts(const void*) { return true; }
    static const T* take(void* arg) { return static_cast<const T*>(arg); }
};

// The untyped argument for a holder that still takes any callback: a pointer to `value`, which the
// callbacks read as a `const T&` (or cast back from void*). Only for the holder's call.
template <class T> void* delegateArg(const T& value)
{
    return GameDelegateArg<const T&>::pass(value);
}
// A pointer would be passed as the address of the pointer: pass the pointer itself instead.
template <class T> void* delegateArg(const T* value) = delete;
