/*
 * Turns one finger's drag into a direction that is reported every frame. The touch callbacks only
 * store the touch and move or centre the knob; the scheduled callHandleEvent reads the knob's
 * position and passes it on, so a finger held still keeps steering. trackedTouch ties the
 * callbacks together: began sets it, moved and ended ignore any other touch, and ended clears it.
 */
#include "Widget/WidgetJoystick.h"

#include "engine/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

// A sprite of the frame scaled to `diameter` across in x and in y, or null without the frame.
engine::Sprite* roundSprite(const char* frameName, float diameter)
{
    engine::SpriteFrame* frame =
        frameName ? engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName) : nullptr;
    if (!frame) {
        engine::log("WidgetJoystick: no sprite frame named %s", frameName ? frameName : "(null)");
        return nullptr;
    }
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrame(frame);
    engine::Size size = sprite->getContentSize();
    // Each axis gets its own scale, so a 100 x 80 frame with diameter 120 is scaled by 1.2 and 1.5
    // and comes out round. An empty frame keeps its scale, which avoids a division by zero.
    if (size.width > 0 && size.height > 0) sprite->setScale(diameter / size.width, diameter / size.height);
    return sprite;
}

}  // namespace

WidgetJoystick* WidgetJoystick::create(const char* bgFrameName, float travelRadius, const char* knobFrameName,
                                       float touchRadius)
{
    return engine::createAutoreleased<WidgetJoystick>(bgFrameName, travelRadius, knobFrameName, touchRadius);
}

bool WidgetJoystick::init(const char* bgFrameName, float travel, const char* knobFrameName, float touch)
{
    if (!engine::Node::init()) return false;
    travelRadius = travel;
    touchRadius = touch;
    bgSprite = roundSprite(bgFrameName, 2 * travelRadius);
    knobSprite = roundSprite(knobFrameName, 2 * touchRadius);
    // Both sprites are required, as later methods use them without a null check.
    if (!bgSprite || !knobSprite) return false;
    bgSprite->setPosition(0, 0);
    addChild(bgSprite);
    knobSprite->setPosition(0, 0);
    // Added after the background so that the knob is drawn above it.
    addChild(knobSprite);
    schedule([this](float dt) { callHandleEvent(dt); }, "joystick");

    auto* listener = engine::EventListenerTouchOneByOne::create();
    // A touch the stick takes is not passed on to listeners below it.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool WidgetJoystick::onTouchBegan(engine::Touch* touch, engine::Event*)
{
    if (!isVisible() || !touch) return false;
    // The first finger keeps the stick until it lifts; a second one near the knob is not taken.
    if (trackedTouch) return false;
    engine::Vec2 at = convertTouchToNodeSpaceAR(touch);
    // Compares squares to avoid a root. With a touch radius of 40, an offset of (24, 31) is taken,
    // while (24, 32), exactly 40 away, is refused.
    if (at.lengthSquared() >= touchRadius * touchRadius) return false;
    trackedTouch.reset(touch);
    return true;
}

void WidgetJoystick::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    if (!isVisible() || !touch || touch != trackedTouch.get()) return;
    engine::Vec2 at = convertTouchToNodeSpaceAR(touch);
    // Beyond the travel radius only the direction counts: with radius 60, (90, 120) becomes (36,
    // 48). A zero vector is never normalized here, since its length cannot exceed the radius.
    if (at.length() > travelRadius) at = at.normalized() * travelRadius;
    knobSprite->setPosition(at);
}

void WidgetJoystick::onTouchEnded(engine::Touch* touch, engine::Event*)
{
    if (!isVisible() || !touch || touch != trackedTouch.get()) return;
    // Released and centred before the callback runs, so the callback already sees a free stick at
    // rest.
    trackedTouch.reset();
    knobSprite->setPosition(0, 0);
    if (endCallback) endCallback(this);
}

void WidgetJoystick::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    // A cancelled touch (a call, a system gesture) must not leave the fighter walking.
    onTouchEnded(touch, event);
}

// Also reports (0, 0) while the knob rests, so the handler learns that steering has stopped. With
// radius 60 a knob at (36, 48) is reported as (0.6, 0.8). The target is a plain pointer, so the
// owner must clear it before the target is destroyed.
void WidgetJoystick::callHandleEvent(float dt)
{
    if (!isVisible() || !moveTarget || !moveHandler || travelRadius <= 0) return;
    engine::Vec2 knob = knobSprite->getPosition();
    (moveTarget->*moveHandler)(dt, knob.x / travelRadius, knob.y / travelRadius);
}

engine::Size WidgetJoystick::getBgSize() const
{
    // The bounding box includes the sprite's scale; the content size would give the unscaled
    // picture.
    return bgSprite->getBoundingBox().size;
}

engine::Vec2 WidgetJoystick::getKnobPosition() const
{
    return knobSprite->getPosition();
}
