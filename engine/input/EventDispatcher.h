// Delivers touches and keys to listeners in priority order: fixed priorities below 0 (lowest first),
// then scene-graph listeners (the front-most node in draw order first), then fixed priorities above 0.
// Only listeners of nodes in the running scene and on stage receive events. Listeners and nodes may be
// added or removed from inside a handler: a listener removed during dispatch gets nothing more, one
// added during dispatch starts with the next event.
//
// The view (and tests) feed input through handleTouches / handleTouch / handleKey, in design points.
#pragma once

#include <map>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/input/Event.h"
#include "engine/input/EventListener.h"

namespace engine {

class Node;
class Touch;

struct TouchPoint {
    int id = 0;
    Vec2 location;
};

class EventDispatcher {
public:
    EventDispatcher() = default;
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // Ties `listener` (retained) to `node`; it is paused while the node is off stage. A listener can be
    // registered once.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // `priority` must not be 0 (that is the scene graph's place).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeEventListenersForType(EventListener::Type type);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    // While disabled, nothing is delivered.
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool isEnabled() const { return m_enabled; }
    size_t listenerCount() const { return m_listeners.size(); }

    // Input. A touch id is stable from its beginning to its end; a beginning with an id that is
    // already down, and a move or end of an unknown id, are ignored.
    void handleTouches(EventTouch::EventCode code, const std::vector<TouchPoint>& points);
    void handleTouch(EventTouch::EventCode code, int id, const Vec2& location);
    void handleKey(KeyCode key, bool pressed);
    size_t activeTouchCount() const { return m_activeTouches.size(); }

private:
    bool registerListener(EventListener* listener);
    void unregister(EventListener* listener);
    // Enabled, registered, unpaused listeners of `type`, in delivery order, each retained.
    std::vector<EventListener*> orderedListeners(EventListener::Type type);
    void dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches);
    static bool canReceive(const EventListener* listener);

    std::vector<EventListener*> m_listeners;  // retained, in registration order
    std::map<int, Touch*> m_activeTouches;    // retained
    unsigned m_nextSequence = 0;
    bool m_enabled = true;
};

}  // namespace engine
