// Toasts: short texts that appear in the upper part of the screen, rise and vanish. Managers show
// the servers' refusal texts with them, screens their own notices.
#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace engine {
class Node;
}

// Main thread only. Not a node: it only places toasts on a layer.
class DialogTip {
public:
    // The tag of every toast on its layer, and of a scene's main layer.
    static constexpr int TAG_TIP = 9100001;
    static constexpr int TAG_SCENE_MAIN_LAYER = 9100002;

    // The instance, made on first use (it records the visible size then).
    static DialogTip* getInstance();
    // Deletes the instance; a later getInstance() makes a new one.
    static void removeSelf();

    virtual ~DialogTip() = default;

    // Shows `text` as a toast on `layer`, or on the running scene's main layer when null; an
    // empty text, or no layer to show it on, shows nothing. At most four toasts stay: a fifth
    // removes the oldest. The visible ones rise 40 points to make room, the new one starts at
    // three quarters of the screen height and rises 40 points in 0.5 s; each goes 1.5 s after
    // it appeared.
    void addTip(std::string text, engine::Node* layer);
    // Removes every toast from `layer`, or from the running scene's main layer when null.
    void removeAllTip(engine::Node* layer);

    const engine::Size& getVisibleSize() const { return m_visibleSize; }

    // The running scene's child tagged TAG_SCENE_MAIN_LAYER, or null.
    static engine::Node* getRunningMainLayer();

private:
    DialogTip();

    engine::Size m_visibleSize;
};
