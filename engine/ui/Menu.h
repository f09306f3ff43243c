// A layer of menu items that tracks one touch at a time: the item under the touch is selected
// while the finger is on it and activated when the finger is released on it. Subclasses (list
// menus) override the touch operations and use the tracking state.
#pragma once

#include "engine/nodes/Layer.h"

#include <vector>

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Layer {
public:
    enum class State { Waiting, TrackingTouch };

    Menu() = default;
    // A window-sized menu centred on the window (its anchor ignored for placement), enabled,
    // cascading colour and opacity, with its own swallowing one-by-one touch listener at
    // scene-graph priority. The items become its children.
    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    // The touch operations the listener calls.
    // Began: refused while not waiting, disabled, hidden or under a hidden ancestor, or when no
    // enabled visible item is under the touch; otherwise selects that item and tracks the touch.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    // Moved: the item under the finger becomes the selected one (none when off every item).
    virtual void onTouchMoved(Touch* touch, Event* event);
    // Ended: the selected item is unselected and activated; back to waiting.
    virtual void onTouchEnded(Touch* touch, Event* event);
    // Cancelled: the selected item is unselected, nothing is activated; back to waiting.
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A disabled menu refuses every touch.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    // Whether a touch the menu takes is kept from the listeners behind it (on by default).
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;

    // The front-most enabled, visible item whose rectangle holds the touch, or null.
    MenuItem* getItemForTouch(Touch* touch) const;
    State getState() const { return m_state; }
    MenuItem* getSelectedItem() const { return m_selectedItem; }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onExit() override;

protected:
    // True when this menu and every ancestor are visible.
    bool isVisibleOnScreen() const;

    State m_state = State::Waiting;
    MenuItem* m_selectedItem = nullptr;  // a child; cleared when it leaves the menu
    bool m_enabled = true;
    EventListenerTouchOneByOne* m_touchListener = nullptr;  // owned by the event dispatcher
};

}  // namespace engine
