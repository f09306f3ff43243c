// The base of every menu item: a node that a Menu selects while a touch is on it and activates
// when the touch is released on it. Activation calls the item's callback with the item as sender.
#pragma once

#include "engine/nodes/Node.h"

#include <functional>

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    MenuItem() = default;
    static MenuItem* create();
    static MenuItem* create(const Callback& callback);
    bool init() override;
    bool initWithCallback(const Callback& callback);

    // Calls the callback with this item when the item is enabled. The item stays alive for the
    // call even if the callback removes it.
    virtual void activate();
    // The menu calls these while a touch is on (off) the item; subclasses change their look.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }

    // A disabled item is skipped by its menu's touch look-up and ignores activate().
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    void setCallback(const Callback& callback) { m_callback = callback; }

    // The item's rectangle in its parent's space (its bounding box without rotation or scale).
    Rect rect() const;

protected:
    Callback m_callback;
    bool m_selected = false;
    bool m_enabled = true;
};

}  // namespace engine
