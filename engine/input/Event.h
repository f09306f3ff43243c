// Input events handed to listeners: touches and keys. A listener may stop an event, so that listeners
// after it do not receive it.
#pragma once

#include <vector>

namespace engine {

class Node;
class Touch;

class Event {
public:
    enum class Type { Touch, Keyboard };

    explicit Event(Type type) : m_type(type) {}
    virtual ~Event() = default;

    Type getType() const { return m_type; }
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return m_currentTarget; }
    void setCurrentTarget(Node* node) { m_currentTarget = node; }

private:
    Type m_type;
    bool m_stopped = false;
    Node* m_currentTarget = nullptr;
};

class EventTouch : public Event {
public:
    enum class EventCode { Began, Moved, Ended, Cancelled };

    EventTouch(EventCode code, const std::vector<Touch*>& touches)
        : Event(Type::Touch), m_code(code), m_touches(touches)
    {
    }

    EventCode getEventCode() const { return m_code; }
    const std::vector<Touch*>& getTouches() const { return m_touches; }

private:
    EventCode m_code;
    std::vector<Touch*> m_touches;
};

// Key codes of the keys the application handles; other keys arrive with their platform's number.
// The digits, letters and arrows are the desktop's own (a phone has no such keys for the game).
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Digit1 = 8,
    Digit2 = 9,
    Digit3 = 10,
    Menu = 15,
    Up = 19,
    Down = 20,
    Left = 21,
    Right = 22,
    A = 29,
    D = 32,
    S = 47,
    W = 51,
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), m_key(key), m_pressed(pressed) {}

    KeyCode getKeyCode() const { return m_key; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

}  // namespace engine
