// One optional watcher of the input a person gives: every touch and key a view delivers, and the
// text typed into the focused edit box. The desktop program's recorder is one. Main thread only.
#pragma once

#include "engine/input/Event.h"

#include <string>

namespace engine {

class InputObserver {
public:
    virtual ~InputObserver() = default;

    // A touch as the view received it, in frame pixels (origin top left), before it is dispatched.
    virtual void onTouch(EventTouch::EventCode code, int id, float px, float py) = 0;
    virtual void onKey(KeyCode key, bool pressed) = 0;
    // Text, delete and return that reached a focused edit box.
    virtual void onText(const std::string& utf8) = 0;
    virtual void onDeleteBackward() = 0;
    virtual void onReturn() = 0;

    // The watcher (not owned; null for none). The owner clears it before it goes.
    static void set(InputObserver* observer);
    static InputObserver* get();
};

}  // namespace engine
