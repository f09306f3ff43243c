// Instant actions: show, hide, place, remove the node, and call-backs (with or without the node).
#pragma once

#include <functional>

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    ActionInstant* reverse() const override;
};

// Sets the node's position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;

private:
    Vec2 m_position;
};

// Removes the node from its parent (with cleanup unless told otherwise), which also stops the
// action that contains this one.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;

private:
    bool m_cleanup = true;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    void update(float t) override;
    // Calls the same function again.
    ActionInstant* reverse() const override;

private:
    std::function<void()> m_callback;
};

// A call-back that receives the node the action runs on.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    bool init(std::function<void(Node*)> callback);
    void update(float t) override;
    ActionInstant* reverse() const override;

private:
    std::function<void(Node*)> m_callback;
};

}  // namespace engine
