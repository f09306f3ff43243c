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
    // A callback (owned by the caller) that records into this one.
    GameDelegateBase* make() { return MakeDelegate(this, &CallRecorder::onCall); }
    int calls() const { return static_cast<int>(args.size()); }

    std::vector<void*> args;
    std::function<void(void*)> then;
};

}  // namespace coretest
