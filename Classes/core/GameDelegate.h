// The callback over a receiving class, and MakeDelegate, the factory every callback is made with.
#pragma once

#include "core/GameDelegateBase.h"
#include "core/GameDelegateFor.h"

#include <cstring>

namespace gamedelegate_detail {
// The first word of a member pointer names the function (its address, or its virtual slot); together
// with the receiver that is enough to tell two callbacks apart.
template <class Method> void* identity(Method method)
{
    void* id = nullptr;
    std::memcpy(&id, &method, sizeof(id) < sizeof(method) ? sizeof(id) : sizeof(method));
    return id;
}
}  // namespace gamedelegate_detail

// `Receiver` is the receiver's class, `Declarer` the class that declares the member (a base of Receiver
// or Receiver itself). The member pointer is stored whole, so a virtual member dispatches virtually.
template <class Receiver, class Declarer = Receiver> class GameDelegate : public GameDelegateBase {
public:
    using Method = bool (Declarer::*)(void*);

    GameDelegate(Receiver* receiver, Method method)
        : GameDelegateBase(static_cast<void*>(receiver), gamedelegate_detail::identity(method)), m_method(method)
    {
    }

    GameDelegateBase* Copy() const override { return new GameDelegate(*this); }

    bool Invoke(void* arg) override { return (static_cast<Receiver*>(m_object)->*m_method)(arg); }

private:
    Method m_method;
};

// The typed form: the member takes `Param` (`const T&` or `const T*`) and the holder's untyped
// argument is turned back into it. A reference member is not called with null (Invoke returns false).
template <class Receiver, class Param, class Declarer = Receiver>
class GameTypedDelegate : public GameDelegateFor<Param> {
public:
    using Method = bool (Declarer::*)(Param);

    GameTypedDelegate(Receiver* receiver, Method method)
        : GameDelegateFor<Param>(static_cast<void*>(receiver), gamedelegate_detail::identity(method)), m_method(method)
    {
    }

    GameDelegateBase* Copy() const override { return new GameTypedDelegate(*this); }

    bool Invoke(void* arg) override
    {
        if (!GameDelegateArg<Param>::accepts(arg)) return false;
        return (static_cast<Receiver*>(this->m_object)->*m_method)(GameDelegateArg<Param>::take(arg));
    }

private:
    Method m_method;
};

// Allocates a callback for `receiver` and `method`; the result belongs to whoever it is handed to.
template <class Receiver, class Declarer>
GameDelegateBase* MakeDelegate(Receiver* receiver, bool (Declarer::*method)(void*))
{
    return new GameDelegate<Receiver, Declarer>(receiver, method);
}

// The same for a member that takes its argument typed (`const T&` or `const T*`): the result goes to a
// holder that asks for that type (or to an untyped one, which then must pass a T).
template <class Receiver, class Declarer, class Param>
GameDelegateFor<Param>* MakeDelegate(Receiver* receiver, bool (Declarer::*method)(Param))
{
    return new GameTypedDelegate<Receiver, Param, Declarer>(receiver, method);
}
