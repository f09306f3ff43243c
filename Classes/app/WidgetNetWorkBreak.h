// The network-break watcher: turns the platform's network-break notice, which may arrive on another
// thread, into a quit box on the main thread. It is never part of a scene: the engine's scheduler runs
// its per-frame update directly, which shows one box on the running scene's root layer, above every
// dialog of that scene, for every notice as soon as such a layer exists.
#pragma once

#include "engine/nodes/Node.h"

#include <atomic>

class WidgetNetWorkBreak : public engine::Node {
public:
    // Autoreleased watcher, or null; the caller retains it.
    static WidgetNetWorkBreak* create();
    bool initSelf();
    // Removes its scheduled update.
    ~WidgetNetWorkBreak() override;

    // Safe on any thread: only raises the flag.
    void onActive();
    bool isActive() const { return m_active.load(); }
    // Main thread: shows the box when the flag is up and a root layer is there, then lowers the flag.
    void update(float dt) override;
    // Both buttons quit.
    bool BtnClickCallBack(void*);

private:
    std::atomic<bool> m_active{false};
};
