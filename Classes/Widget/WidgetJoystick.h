// The on-screen stick that steers the player's fighter: a round background and a knob that
// follows one touch within the travel radius. Every frame it reports the knob's offset divided
// by the travel radius to a move handler; the release (or a cancelled touch) re-centres the
// knob and calls the end callback.
#pragma once

#include <functional>

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Node.h"

namespace engine {
class Event;
class Sprite;
}  // namespace engine

// Main thread only.
class WidgetJoystick : public engine::Node {
public:
    // A member of the move target taking (dt, x, y), x and y in -1..1; a handler of a class
    // derived from engine::Ref is given with static_cast<WidgetJoystick::MoveHandler>.
    using MoveHandler = void (engine::Ref::*)(float dt, float x, float y);

    // Both pictures are sprite frames; the background is scaled to 2 x travelRadius across, the
    // knob to 2 x touchRadius. Autoreleased; null when either frame is missing.
    static WidgetJoystick* create(const char* bgFrameName, float travelRadius, const char* knobFrameName,
                                  float touchRadius);

    WidgetJoystick() = default;
    using engine::Node::init;
    bool init(const char* bgFrameName, float travelRadius, const char* knobFrameName, float touchRadius);

    // The touch operations of the joystick's own listener, also called by the owner. A touch is
    // taken only while visible, while no other touch steers, and when it begins closer than
    // touchRadius to the centre; it then drags the knob (held within travelRadius) until it ends or
    // is cancelled.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The per-frame report to the move handler (while visible).
    void callHandleEvent(float dt);
    // The background's bounding size, for placing the joystick.
    engine::Size getBgSize() const;
    // The touch steering the knob, or null.
    engine::Touch* getTrackedTouch() const { return trackedTouch.get(); }
    engine::Vec2 getKnobPosition() const;

    // Receiver of the move handler (not owned); null: no report.
    engine::Ref* moveTarget = nullptr;
    MoveHandler moveHandler = nullptr;
    // Called with the joystick when the steering touch ends.
    std::function<void(WidgetJoystick*)> endCallback;

private:
    engine::Sprite* bgSprite = nullptr;  // children
    engine::Sprite* knobSprite = nullptr;
    float travelRadius = 0;
    float touchRadius = 0;
    engine::RefPtr<engine::Touch> trackedTouch;  // held, so a stale pointer never matches a new touch
};
