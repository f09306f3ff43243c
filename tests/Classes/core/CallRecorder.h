// A callback receiver for tests: records the argument of every call and runs an optional action
// inside the call.
#pragma once

#include "core/GameDelegate.h"

#include <functional>
#include <vector>

namespace coretest {

class CallRecorder {
public:
    bool onCall(void* arg)
    {
        args.push_back(arg);
        if (then) then(arg);
        return true;
    }
    // The typed forms record the address of what they were given (null for a null pointer).
    template <class T> bool onValue(const T& value) { return onCall(GameDelegateArg<const T&>::pass(value)); }
    template <class T> bool onPointer(const T* value) { return onCall(GameDelegateArg<const T*>::pass(value)); }

    // A callback (owned by whoever it is handed to) that records into this one: untyped, or of the
    // type the holder asks for.
    class Maker {
    public:
        explicit Maker(CallRecorder* recorder) : m_recorder(recorder) {}
        operator GameDelegateBase*() const { return MakeDelegate(m_recorder, &CallRecorder::onCall); }
        template <class T> operator GameDelegateFor<const T&>*() const
        {
            return MakeDelegate(m_recorder, &CallRecorder::onValue<T>);
        }
        template <class T> operator GameDelegateFor<const T*>*() const
        {
            return MakeDelegate(m_recorder, &CallRecorder::onPointer<T>);
        }

    private:
        CallRecorder* m_recorder;
    };
    Maker make() { return Maker(this); }
    int calls() const { return static_cast<int>(args.size()); }

    std::vector<void*> args;
    std::function<void(void*)> then;
};

}  // namespace coretest
