// A window onto a larger container node: the view shows `viewSize` points of the container,
// which a finger drags (with deceleration after release and a bounce back past the edges) or
// code moves with setContentOffset. Drawing is clipped to the view.
//
// The content offset is the container's position inside the view: (0, 0) shows the container's
// bottom-left corner at the view's bottom-left; offsets run from minContainerOffset() (the
// container's top or right end in view) up to (0, 0).
#pragma once

#include "engine/nodes/Layer.h"
#include "engine/render/RenderCommand.h"

namespace engine {

class Event;
class EventListenerTouchOneByOne;
class ScrollViewDelegate;
class Touch;

class ScrollView : public Layer {
public:
    enum class Direction { None, Horizontal, Vertical, Both };

    // Deceleration keeps this share of the speed per 1/60 s after release.
    static constexpr float DECELERATION = 0.95f;
    // Below this speed (points per 1/60 s) deceleration stops.
    static constexpr float MIN_SPEED = 1.0f;
    // A finger must move this far before the touch counts as a drag.
    static constexpr float MOVE_THRESHOLD = 7.0f;
    // Seconds a bounce back into range takes.
    static constexpr float BOUNCE_DURATION = 0.15f;

    ScrollView() = default;
    // A view of 200 x 200 with an empty container of its own.
    static ScrollView* create();
    // `container` (may be null: an empty node is made) becomes the view's only direct child.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container);
    ~ScrollView() override;

    // The visible size; also the node's content size, so the view's bounding box is what shows.
    void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }
    // Replaces the container (the old one is removed); the offset becomes (0, 0).
    void setContainer(Node* container);
    Node* getContainer() const { return m_container; }
    // Children added to the view go into the container.
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    using Layer::addChild;
    // Removing the container forgets it; other children are removed from the container, and
    // removing all children empties the container (which stays).
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    // Moves the container; without bounce, into the allowed range. With `animated` it slides
    // there in BOUNCE_DURATION. Stops a running deceleration or slide first.
    void setContentOffset(const Vec2& offset, bool animated = false);
    // Slides to `offset` over `seconds` (immediately when 0 or less).
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    // The lowest offset (container's far end in view) and the highest, (0, 0). When the
    // container is smaller than the view, the lowest is positive and wins: its top (left) end
    // stays at the view's top (left).
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;

    // With bounce (default) a drag may pull past the edges, and the view springs back after.
    void setBounceable(bool bounceable) { m_bounceable = bounceable; }
    bool isBounceable() const { return m_bounceable; }
    // A view with touch off ignores fingers (code may still scroll it).
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Whether a touch the view takes is kept from the listeners behind it (on by default).
    void setSwallowTouches(bool swallow);
    void setClippingToBounds(bool clipping) { m_clipping = clipping; }
    bool isClippingToBounds() const { return m_clipping; }
    // Not owned; the owner clears it before it goes.
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // A finger is on the view; it has moved past MOVE_THRESHOLD.
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    // Deceleration or an offset slide is running.
    bool isScrolling() const;
    // True when the world point lies in the visible rectangle.
    bool containsWorldPoint(const Vec2& worldPoint) const;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;

protected:
    // Called after every change of the offset; table views lay out their cells here.
    virtual void onScroll();

private:
    void moveContainer(const Vec2& offset);
    Vec2 clampOffset(const Vec2& offset) const;
    bool isVisibleOnScreen() const;
    void stopScrolling();
    void decelerate(float dt);
    void slide(float dt);
    // Springs back into range when outside it.
    void relocate();

    Size m_viewSize;
    Node* m_container = nullptr;  // a child, owned through the tree
    Direction m_direction = Direction::Both;
    ScrollViewDelegate* m_delegate = nullptr;
    EventListenerTouchOneByOne* m_touchListener = nullptr;  // owned by the event dispatcher
    bool m_bounceable = true;
    bool m_touchEnabled = true;
    bool m_clipping = true;

    Touch* m_touch = nullptr;  // the tracked finger, retained
    bool m_dragging = false;
    bool m_touchMoved = false;
    Vec2 m_touchStart;   // in view space
    Vec2 m_lastTouch;    // in view space
    Vec2 m_scrollSpeed;  // points per 1/60 s, for the deceleration after release
    Vec2 m_slideFrom;
    Vec2 m_slideTo;
    float m_slideTime = 0.0f;
    float m_slideDuration = 0.0f;
    bool m_decelerating = false;
    bool m_sliding = false;
    // Queued around the children while clipping: they set and restore the scissor box.
    CustomCommand m_beginClip;
    CustomCommand m_endClip;
};

}  // namespace engine
