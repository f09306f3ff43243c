/*
 * Turns raw touch points and keys into events and calls the registered listeners in priority
 * order. Each touch keeps one Touch object from its beginning to its end, found by id, and
 * one-by-one listeners remember the touches they claimed. A dispatch works on a retained, sorted
 * snapshot of the listeners, so callbacks may add or remove listeners while it runs; canReceive()
 * is asked again before each call to skip those removed, disabled or paused meanwhile. One-by-one
 * listeners see a touch first, and what they do not swallow goes to the all-at-once listeners.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace engine {
namespace {

// Numbers nodes in draw order: children with negative z, the node, the other children.
void numberInDrawOrder(Node* node, std::unordered_map<const Node*, unsigned>& order, unsigned& next)
{
    // The first loop stops at the first child whose z is not negative, so the children must be
    // sorted by z. With children at z -1, 0 and 2, the first gets number 0, the node 1, and the
    // others 2 and 3, if they have no children themselves.
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) numberInDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) numberInDrawOrder(children[i], order, next);
}

}  // namespace

EventDispatcher::~EventDispatcher()
{
    // Clearing the flag lets a listener that is retained elsewhere be registered again later.
    for (EventListener* listener : m_listeners) {
        listener->m_registered = false;
        listener->release();
    }
    for (auto& [id, touch] : m_activeTouches) touch->release();
}

// Shared first half of both add methods: takes a reference and gives the listener its sequence
// number, which later breaks ties in the sort. The flag sits on the listener itself, so it can be
// registered only once at a time. On false nothing has changed.
bool EventDispatcher::registerListener(EventListener* listener)
{
    if (!listener) {
        log("EventDispatcher: null listener");
        return false;
    }
    if (listener->m_registered) {
        log("EventDispatcher: listener is already registered");
        return false;
    }
    listener->retain();
    listener->m_registered = true;
    listener->m_sequence = m_nextSequence++;
    m_listeners.push_back(listener);
    return true;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) {
        log("EventDispatcher: scene-graph listener without a node");
        return;
    }
    // The binding is written only after registration succeeds, so a refused second add leaves the
    // listener's present node and priority alone.
    if (!registerListener(listener)) return;
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    // A node that is not running yet gets a paused listener, which stays silent until
    // resumeEventListenersForTarget() clears the flag.
    listener->m_paused = !node->isRunning();
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority)
{
    if (priority == 0) {
        log("EventDispatcher: fixed priority 0 is reserved for scene-graph listeners");
        return;
    }
    if (!registerListener(listener)) return;
    listener->m_node = nullptr;
    listener->m_fixedPriority = priority;
    listener->m_paused = false;
}

// Callers take the listener out of m_listeners first. The release comes last because it may delete
// the listener; a dispatch in progress holds its own reference and notices the cleared flag.
void EventDispatcher::unregister(EventListener* listener)
{
    listener->m_registered = false;
    if (listener->getType() == EventListener::Type::TouchOneByOne) {
        static_cast<EventListenerTouchOneByOne*>(listener)->m_claimed.clear();
    }
    listener->release();
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return;
    m_listeners.erase(it);
    unregister(listener);
}

// Matches are collected while the list is compacted and released only afterwards, so a destructor
// that runs on release finds m_listeners already consistent.
void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive)
{
    std::vector<EventListener*> removed;
    auto keep = std::remove_if(m_listeners.begin(), m_listeners.end(), [&](EventListener* l) {
        if (l->m_node != node) return false;
        removed.push_back(l);
        return true;
    });
    // remove_if leaves unspecified pointers behind `keep`, which is why the matches were saved in
    // `removed`.
    m_listeners.erase(keep, m_listeners.end());
    for (EventListener* l : removed) unregister(l);
    if (recursive && node) {
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
    }
}

void EventDispatcher::removeEventListenersForType(EventListener::Type type)
{
    std::vector<EventListener*> removed;
    auto keep = std::remove_if(m_listeners.begin(), m_listeners.end(), [&](EventListener* l) {
        if (l->getType() != type) return false;
        removed.push_back(l);
        return true;
    });
    m_listeners.erase(keep, m_listeners.end());
    for (EventListener* l : removed) unregister(l);
}

void EventDispatcher::removeAllEventListeners()
{
    std::vector<EventListener*> removed;
    // The swap empties the member list before any listener is released.
    removed.swap(m_listeners);
    for (EventListener* l : removed) unregister(l);
}

// Sets only the paused flag: registration, order and claimed touches are kept, so resuming needs
// no new registration.
void EventDispatcher::pauseEventListenersForTarget(Node* node, bool recursive)
{
    for (EventListener* l : m_listeners) {
        if (l->m_node == node) l->m_paused = true;
    }
    if (recursive && node) {
        for (Node* child : node->getChildren()) pauseEventListenersForTarget(child, true);
    }
}

void EventDispatcher::resumeEventListenersForTarget(Node* node, bool recursive)
{
    for (EventListener* l : m_listeners) {
        if (l->m_node == node) l->m_paused = false;
    }
    if (recursive && node) {
        for (Node* child : node->getChildren()) resumeEventListenersForTarget(child, true);
    }
}

bool EventDispatcher::canReceive(const EventListener* l)
{
    return l->m_registered && l->m_enabled && !l->m_paused;
}

// Builds the calling order for one type: negative fixed priorities, then scene-graph listeners
// from the topmost node down, then positive ones. Priorities -5, 10 and -1 plus one node listener
// are called as -5, -1, node, 10. The result is a snapshot in which each listener is retained, and
// the caller must release them all.
std::vector<EventListener*> EventDispatcher::orderedListeners(EventListener::Type type)
{
    std::vector<EventListener*> before, sceneGraph, after;
    for (EventListener* l : m_listeners) {
        if (l->getType() != type || !canReceive(l)) continue;
        if (l->m_node) {
            sceneGraph.push_back(l);
        } else if (l->m_fixedPriority < 0) {
            before.push_back(l);
        } else {
            after.push_back(l);
        }
    }
    auto byPriority = [](const EventListener* a, const EventListener* b) {
        // Lower numbers go first, and equal priorities keep their registration order; std::sort is
        // not stable, so the sequence number has to decide.
        if (a->m_fixedPriority != b->m_fixedPriority) return a->m_fixedPriority < b->m_fixedPriority;
        return a->m_sequence < b->m_sequence;
    };
    std::sort(before.begin(), before.end(), byPriority);
    std::sort(after.begin(), after.end(), byPriority);

    if (!sceneGraph.empty()) {
        // Only nodes in the running scene are on stage.
        std::unordered_map<const Node*, unsigned> drawOrder;
        unsigned next = 0;
        // Without a running scene the map stays empty, and the filter below drops all scene-graph
        // listeners.
        if (Scene* scene = Director::getInstance()->getRunningScene()) numberInDrawOrder(scene, drawOrder, next);
        sceneGraph.erase(std::remove_if(sceneGraph.begin(), sceneGraph.end(),
                                        [&](EventListener* l) { return drawOrder.count(l->m_node) == 0; }),
                         sceneGraph.end());
        // The reverse of drawing: higher global z first, then the node drawn later, so what
        // appears on top is asked first. The filter has run already, so each lookup in drawOrder
        // finds an entry.
        std::sort(sceneGraph.begin(), sceneGraph.end(), [&](const EventListener* a, const EventListener* b) {
            float za = a->m_node->getGlobalZOrder(), zb = b->m_node->getGlobalZOrder();
            if (za != zb) return za > zb;
            unsigned oa = drawOrder[a->m_node], ob = drawOrder[b->m_node];
            if (oa != ob) return oa > ob;
            // Several listeners on one node: the latest registered first.
            return a->m_sequence > b->m_sequence;
        });
    }

    std::vector<EventListener*> ordered;
    ordered.reserve(before.size() + sceneGraph.size() + after.size());
    ordered.insert(ordered.end(), before.begin(), before.end());
    ordered.insert(ordered.end(), sceneGraph.begin(), sceneGraph.end());
    ordered.insert(ordered.end(), after.begin(), after.end());
    // Keeps every listener alive through the dispatch even if a callback removes it.
    for (EventListener* l : ordered) l->retain();
    return ordered;
}

void EventDispatcher::handleTouch(EventTouch::EventCode code, int id, const Vec2& location)
{
    handleTouches(code, {TouchPoint{id, location}});
}

// Matches points to Touch objects by id, dispatches them as one event, then forgets those that
// ended. Tracking goes on while the dispatcher is disabled, so ids stay in step. Moves and ends
// for an unknown id are dropped, and nothing is dispatched when no point is left.
void EventDispatcher::handleTouches(EventTouch::EventCode code, const std::vector<TouchPoint>& points)
{
    std::vector<Touch*> touches;
    for (const TouchPoint& p : points) {
        auto it = m_activeTouches.find(p.id);
        if (code == EventTouch::EventCode::Began) {
            if (it != m_activeTouches.end()) {
                log("EventDispatcher: touch %d began while already down; ignored", p.id);
                continue;
            }
            Touch* touch = new Touch(p.id, p.location);
            // The map keeps the reference the new Touch starts with, until the touch ends or is
            // cancelled.
            m_activeTouches[p.id] = touch;
            touches.push_back(touch);
        } else {
            if (it == m_activeTouches.end()) continue;
            it->second->moveTo(p.location);
            touches.push_back(it->second);
        }
    }
    if (touches.empty()) return;
    // A second reference for this call, so a nested call that ends the touch from a callback
    // cannot delete it under the loop.
    for (Touch* t : touches) t->retain();
    if (m_enabled) dispatchTouches(code, touches);

    if (code == EventTouch::EventCode::Ended || code == EventTouch::EventCode::Cancelled) {
        for (Touch* t : touches) {
            // A listener that was disabled or paused meanwhile still holds it: forget it everywhere.
            for (EventListener* l : m_listeners) {
                if (l->getType() != EventListener::Type::TouchOneByOne) continue;
                auto& claimed = static_cast<EventListenerTouchOneByOne*>(l)->m_claimed;
                // Claims are bare pointers. One left behind would dangle and could match a later
                // Touch allocated at the same address.
                claimed.erase(std::remove(claimed.begin(), claimed.end(), t), claimed.end());
            }
            auto it = m_activeTouches.find(t->getId());
            // The pointer is compared as well as the id: a nested call may have ended this touch
            // and begun another with the same id, which must stay. A touch listed twice is
            // released from the map only once.
            if (it != m_activeTouches.end() && it->second == t) {
                m_activeTouches.erase(it);
                t->release();
            }
        }
    }
    for (Touch* t : touches) t->release();
}

// Offers each touch to the one-by-one listeners, then passes the rest on as a group. With touches
// 1 and 2, if a swallowing listener claims 1, the all-at-once listeners receive only 2.
void EventDispatcher::dispatchTouches(EventTouch::EventCode code, const std::vector<Touch*>& touches)
{
    EventTouch event(code, touches);
    std::vector<EventListener*> oneByOne = orderedListeners(EventListener::Type::TouchOneByOne);
    // Both snapshots are taken before the first callback, so a listener added during this dispatch
    // first hears the next event.
    std::vector<EventListener*> allAtOnce = orderedListeners(EventListener::Type::TouchAllAtOnce);

    std::vector<Touch*> remaining;
    for (Touch* touch : touches) {
        bool swallowed = false;
        for (EventListener* base : oneByOne) {
            // One event serves the whole batch, so stopping it also ends the one-by-one calls for
            // the touches that follow.
            if (!canReceive(base) || event.isStopped()) continue;
            auto* l = static_cast<EventListenerTouchOneByOne*>(base);
            event.setCurrentTarget(l->m_node);
            bool claimed = false;
            if (code == EventTouch::EventCode::Began) {
                if (l->onTouchBegan) {
                    claimed = l->onTouchBegan(touch, &event);
                    // The callback may have removed its own listener. unregister() has then
                    // cleared the claims, and adding one now would leave it behind.
                    if (claimed && l->m_registered) l->m_claimed.push_back(touch);
                }
            } else {
                auto it = std::find(l->m_claimed.begin(), l->m_claimed.end(), touch);
                // Later phases reach only listeners that claimed the beginning, so one added in
                // mid-touch gets nothing for that touch.
                if (it == l->m_claimed.end()) continue;
                claimed = true;
                // Erased before the callback, because a callback that removes the listener clears
                // m_claimed and makes `it` invalid. A move keeps the claim for the phases to come.
                if (code != EventTouch::EventCode::Moved) l->m_claimed.erase(it);
                if (code == EventTouch::EventCode::Moved && l->onTouchMoved) l->onTouchMoved(touch, &event);
                if (code == EventTouch::EventCode::Ended && l->onTouchEnded) l->onTouchEnded(touch, &event);
                if (code == EventTouch::EventCode::Cancelled && l->onTouchCancelled) {
                    l->onTouchCancelled(touch, &event);
                }
            }
            // A claim without swallowing lets the touch travel on to lower listeners. With it,
            // this applies to each phase the listener handles, so they miss the moves and the end
            // too.
            if (claimed && l->m_swallow) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) remaining.push_back(touch);
    }

    if (!remaining.empty() && !event.isStopped()) {
        // A separate event, so that getTouches() lists only the touches that were not swallowed.
        EventTouch rest(code, remaining);
        for (EventListener* base : allAtOnce) {
            if (!canReceive(base) || rest.isStopped()) continue;
            auto* l = static_cast<EventListenerTouchAllAtOnce*>(base);
            rest.setCurrentTarget(l->m_node);
            switch (code) {
            case EventTouch::EventCode::Began:
                if (l->onTouchesBegan) l->onTouchesBegan(remaining, &rest);
                break;
            case EventTouch::EventCode::Moved:
                if (l->onTouchesMoved) l->onTouchesMoved(remaining, &rest);
                break;
            case EventTouch::EventCode::Ended:
                if (l->onTouchesEnded) l->onTouchesEnded(remaining, &rest);
                break;
            case EventTouch::EventCode::Cancelled:
                if (l->onTouchesCancelled) l->onTouchesCancelled(remaining, &rest);
                break;
            }
        }
    }
    // Gives back the references taken by orderedListeners().
    for (EventListener* l : oneByOne) l->release();
    for (EventListener* l : allAtOnce) l->release();
}

// Calls keyboard listeners in the same order as touch listeners, with no claiming: each one gets
// the key until one stops the event. A press and its release are independent events, so a listener
// may see one without the other.
void EventDispatcher::handleKey(KeyCode key, bool pressed)
{
    if (!m_enabled) return;
    EventKeyboard event(key, pressed);
    std::vector<EventListener*> listeners = orderedListeners(EventListener::Type::Keyboard);
    for (EventListener* base : listeners) {
        if (!canReceive(base) || event.isStopped()) continue;
        auto* l = static_cast<EventListenerKeyboard*>(base);
        event.setCurrentTarget(l->m_node);
        if (pressed && l->onKeyPressed) l->onKeyPressed(key, &event);
        if (!pressed && l->onKeyReleased) l->onKeyReleased(key, &event);
    }
    for (EventListener* l : listeners) l->release();
}

}  // namespace engine
