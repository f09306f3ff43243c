// The callback over a receiving class, and MakeDelegate, the factory every callback is made with.
#pragma once

#include "core/GameDelegateBase.h"

#include <cstring>

// `Receiver` is the receiver's class, `Declarer` the class that declares the member (a base of Receiver
// or Receiver itself). The member pointer is stored whole, so a virtual member dispatches virtually.
template <class Receiver, class Declarer = Receiver> class GameDelegate : public GameDelegateBase {
public:
    using Method = bool (Declarer::*)(void*);

    GameDelegate(Receiver* receiver, Method method)
        : GameDelegateBase(static_cast<void*>(receiver), identity(method)), m_method(method)
    {
    }

    GameDelegateBase* Copy() const override { return new GameDelegate(*this); }

    bool Invoke(void* arg) override { return (static_cast<Receiver*>(m_object)->*m_method)(arg); }

private:
    // The first word of a member pointer names the function (its address, or its virtual slot);
    // together with the receiver that is enough to tell two callbacks apart.
    static void* identity(Method method)
    {
        void* id = nullptr;
        std::memcpy(&id, &method, sizeof(id) < sizeof(method) ? sizeof(id) : sizeof(method));
        return id;
    }

    Method m_method;
};

// Allocates a callback for `receiver` and `method`; the result belongs to whoever it is handed to.
template <class Receiver, class Declarer>
GameDelegateBase* MakeDelegate(Receiver* receiver, bool (Declarer::*method)(void*))
{
    return new GameDelegate<Receiver, Declarer>(receiver, method);
}
