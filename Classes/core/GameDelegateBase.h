// A callback: a receiver and one of its member functions, invoked later with one untyped argument.
#pragma once

// Whoever is handed a callback owns it and deletes it through the virtual destructor.
// Deleting a callback never touches its receiver.
class GameDelegateBase {
public:
    // `object` is the receiver; `fn` an opaque identity of the member function (read only by Equals/GetFn).
    GameDelegateBase(void* object, void* fn) : m_object(object), m_fn(fn) {}
    GameDelegateBase(const GameDelegateBase& other) = default;
    GameDelegateBase& operator=(const GameDelegateBase&) = delete;
    virtual ~GameDelegateBase() = default;

    // A new callback of the same kind, receiver and member function; the caller owns it.
    virtual GameDelegateBase* Copy() const = 0;
    // Calls the member function on the receiver with `arg` and returns its result.
    virtual bool Invoke(void* arg) = 0;

    bool operator()(void* arg) { return Invoke(arg); }
    // True when `other` has the same receiver and the same function identity.
    bool Equals(const GameDelegateBase* other) const
    {
        return other && other->m_object == m_object && other->m_fn == m_fn;
    }
    void* GetObject() const { return m_object; }
    void* GetFn() const { return m_fn; }

protected:
    void* m_object;
    void* m_fn;
};
