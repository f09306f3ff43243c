/*
 * Shows part of a container node through a fixed window and moves the container by drags, coasting
 * and timed slides, all of which go through moveContainer and so reach the delegate. A drag
 * records its latest speed; when it ends, the content either coasts in decelerate or is brought
 * back into range by relocate. m_decelerating and m_sliding tell which scheduled step is running,
 * and a new touch or slide stops both first. Drawing is enclosed by two renderer commands that set
 * and undo the scissor box.
 */
#include "engine/ui/ScrollView.h"

#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ScrollViewDelegate.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Scissor boxes (design points) of the clipping views being drawn; a nested view clips to the
// overlap with its parents.
std::vector<Rect>& clipStack()
{
    // One stack serves every scroll view, which is how a nested view finds the box of the view
    // around it.
    static std::vector<Rect> stack;
    return stack;
}

Rect intersect(const Rect& a, const Rect& b)
{
    float x0 = std::max(a.getMinX(), b.getMinX());
    float y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX());
    float y1 = std::min(a.getMaxY(), b.getMaxY());
    // Boxes that don't meet give a zero size instead of a negative one: spans 0 to 100 and 150 to
    // 200 give x0 = 150, x1 = 100 and a width of 0.
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

void applyScissor(Renderer* renderer, const Rect& box)
{
    if (GLView* view = renderer->getGLView())
        view->setScissorInPoints(box.origin.x, box.origin.y, box.size.width, box.size.height);
}

void pushClip(Renderer* renderer, const Rect& box)
{
    auto& stack = clipStack();
    // The overlap is stored, not the view's own box, so the top entry already includes every outer
    // clip.
    Rect clipped = stack.empty() ? box : intersect(stack.back(), box);
    stack.push_back(clipped);
    glEnable(GL_SCISSOR_TEST);
    applyScissor(renderer, clipped);
}

void popClip(Renderer* renderer)
{
    auto& stack = clipStack();
    if (!stack.empty()) stack.pop_back();
    // Only the outermost view turns the test off. After a nested view the outer box is set again,
    // for whatever the outer view still has to draw.
    if (stack.empty()) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        applyScissor(renderer, stack.back());
    }
}

const char* const kDecelerateKey = "ScrollView.decelerate";
const char* const kSlideKey = "ScrollView.slide";
// Past an edge a drag moves the content at this share of the finger's speed.
constexpr float kOverscrollResistance = 0.5f;

}  // namespace

ScrollView* ScrollView::create()
{
    return create(Size(200, 200), nullptr);
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container)
{
    auto* view = new (std::nothrow) ScrollView();
    if (view && view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollView::init()
{
    return initWithViewSize(Size(200, 200), nullptr);
}

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container)
{
    if (!Layer::init()) return false;
    setIgnoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    setPosition(Vec2::ZERO);
    setViewSize(viewSize);
    // Without a given container an empty node is used, so children added later have somewhere to
    // go.
    if (!container) container = Node::create();
    if (!container) return false;
    setContainer(container);

    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_touchListener = listener;
    return true;
}

ScrollView::~ScrollView()
{
    // Gives back the reference taken in onTouchBegan if the view is destroyed in mid-drag.
    if (m_touch) m_touch->release();
}

void ScrollView::setViewSize(const Size& size)
{
    m_viewSize = size;
    // The node's own size is that of the window; the size of the scrolled content is the
    // container's.
    Layer::setContentSize(size);
}

void ScrollView::setContainer(Node* container)
{
    if (!container || container == m_container) return;
    // The Layer versions are called by name here and below, because the overrides in this class
    // are meant for the content and forward to the container.
    if (m_container) Layer::removeChild(m_container, true);
    if (container->getParent()) container->removeFromParentAndCleanup(false);
    m_container = container;
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    container->setPosition(Vec2::ZERO);
    Layer::addChild(container, 0, container->getTag());
}

void ScrollView::addChild(Node* child, int localZOrder, int tag)
{
    // Once there is a container, children go into it and scroll with it. Only the container itself
    // becomes a direct child of the view.
    if (m_container && child != m_container) {
        m_container->addChild(child, localZOrder, tag);
    } else {
        Layer::addChild(child, localZOrder, tag);
    }
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (m_container && child != m_container) {
        m_container->addChild(child, localZOrder, name);
    } else {
        Layer::addChild(child, localZOrder, name);
    }
}

void ScrollView::removeChild(Node* child, bool cleanup)
{
    if (!child) return;
    if (child == m_container) {
        // Forgotten before it is removed, since the removal may destroy it. From then on children
        // are added to the view itself and the offset reads as zero.
        m_container = nullptr;
        Layer::removeChild(child, cleanup);
    } else if (m_container && child->getParent() == m_container) {
        m_container->removeChild(child, cleanup);
    } else {
        Layer::removeChild(child, cleanup);
    }
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    // Empties the container but keeps it in place, so the view can be filled again.
    if (m_container) {
        m_container->removeAllChildrenWithCleanup(cleanup);
    } else {
        Layer::removeAllChildrenWithCleanup(cleanup);
    }
}

Vec2 ScrollView::getContentOffset() const
{
    return m_container ? m_container->getPosition() : Vec2::ZERO;
}

Vec2 ScrollView::minContainerOffset() const
{
    if (!m_container) return Vec2::ZERO;
    const Size& size = m_container->getContentSize();
    // The lowest offset lines up the container's far edge with the window's: a window 200 wide
    // over content 500 wide gives -300, and at scale 2 gives 200 - 1000 = -800.
    return Vec2(m_viewSize.width - size.width * m_container->getScaleX(),
                m_viewSize.height - size.height * m_container->getScaleY());
}

Vec2 ScrollView::maxContainerOffset() const
{
    return Vec2::ZERO;
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const
{
    // With a window 200 high and content 500 high the range is -300 to 0, so 40 becomes 0 and -350
    // becomes -300.
    Vec2 lo = minContainerOffset();
    Vec2 hi = maxContainerOffset();
    // Upper bound first, then the lower: a container smaller than the view keeps its top-left end.
    return Vec2(std::max(std::min(offset.x, hi.x), lo.x), std::max(std::min(offset.y, hi.y), lo.y));
}

void ScrollView::moveContainer(const Vec2& offset)
{
    if (!m_container) return;
    m_container->setPosition(offset);
    RefPtr<ScrollView> keep(this);  // the delegate may remove the view
    onScroll();
    if (m_delegate) m_delegate->scrollViewDidScroll(this);
}

void ScrollView::onScroll() {}

void ScrollView::stopScrolling()
{
    if (m_decelerating) unschedule(kDecelerateKey);
    if (m_sliding) unschedule(kSlideKey);
    m_decelerating = false;
    m_sliding = false;
}

bool ScrollView::isScrolling() const
{
    return m_decelerating || m_sliding;
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated)
{
    if (animated) {
        setContentOffsetInDuration(offset, BOUNCE_DURATION);
        return;
    }
    stopScrolling();
    // Without bouncing the offset is held within the range; with it, the caller's offset is used
    // as it stands.
    moveContainer(m_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds)
{
    stopScrolling();
    // Written as a negation so that NaN also moves at once. A zero duration must not reach slide,
    // which divides by it.
    if (!(seconds > 0.0f)) {
        moveContainer(offset);
        return;
    }
    // The slide starts from wherever the content is now, even if another movement was just
    // stopped.
    m_slideFrom = getContentOffset();
    m_slideTo = offset;
    m_slideTime = 0.0f;
    m_slideDuration = seconds;
    m_sliding = true;
    schedule([this](float dt) { slide(dt); }, kSlideKey);
}

void ScrollView::slide(float dt)
{
    m_slideTime += dt;
    float t = std::min(1.0f, m_slideTime / m_slideDuration);
    // Fast at first, then slower: at half the time eased is 1 - 0.5 * 0.5 = 0.75, so a slide from
    // 0 to -100 is already at -75.
    float eased = 1.0f - (1.0f - t) * (1.0f - t);  // quadratic ease-out
    bool done = t >= 1.0f;
    // The slide is ended before the last move, so a delegate that starts a new slide from that
    // move doesn't have it stopped here.
    if (done) {
        m_sliding = false;
        unschedule(kSlideKey);
    }
    moveContainer(m_slideFrom + (m_slideTo - m_slideFrom) * eased);
}

void ScrollView::decelerate(float dt)
{
    if (m_dragging) return;
    // Speed is counted in points per sixtieth of a second, so a step of 1/30 s counts as 2 frames
    // and moves the content twice as far.
    float frames = dt * 60.0f;
    Vec2 offset = getContentOffset() + m_scrollSpeed * frames;
    // The power keeps the braking independent of the frame rate: one step of 2 frames slows the
    // content as much as two steps of 1 frame.
    m_scrollSpeed *= std::pow(DECELERATION, frames);
    Vec2 clamped = clampOffset(offset);
    bool outside = clamped != offset;
    if (!m_bounceable) offset = clamped;
    // Past an edge the content brakes hard, then springs back.
    if (outside) m_scrollSpeed *= 0.5f;
    moveContainer(offset);
    // Coasting ends when both axes are slow. Content left past an edge is then slid back by
    // relocate.
    if (std::fabs(m_scrollSpeed.x) < MIN_SPEED && std::fabs(m_scrollSpeed.y) < MIN_SPEED) {
        m_decelerating = false;
        unschedule(kDecelerateKey);
        relocate();
    } else if (outside && !m_bounceable) {
        // Without bouncing the content is already held at the edge, so coasting stops at once on
        // both axes.
        m_decelerating = false;
        unschedule(kDecelerateKey);
    }
}

void ScrollView::relocate()
{
    Vec2 offset = getContentOffset();
    Vec2 clamped = clampOffset(offset);
    // Content already within the range stays where it is, and no slide is started.
    if (clamped != offset) setContentOffsetInDuration(clamped, BOUNCE_DURATION);
}

void ScrollView::setTouchEnabled(bool enabled)
{
    m_touchEnabled = enabled;
    // A drag in progress is ended as a cancelled touch, which gives back the touch. The handlers
    // don't read the event, so null will do.
    if (!enabled && m_touch) onTouchCancelled(m_touch, nullptr);
}

void ScrollView::setSwallowTouches(bool swallow)
{
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

bool ScrollView::isVisibleOnScreen() const
{
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool ScrollView::containsWorldPoint(const Vec2& worldPoint) const
{
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(local);
}

bool ScrollView::onTouchBegan(Touch* touch, Event*)
{
    // A held m_touch means a drag is under way, so a second finger is refused.
    if (!touch || m_touch || !m_touchEnabled || !isVisibleOnScreen()) return false;
    if (!containsWorldPoint(touch->getLocation())) return false;
    // Touching moving content catches it where it is.
    stopScrolling();
    // Held until the touch ends, because later events are matched by comparing this pointer.
    touch->retain();
    m_touch = touch;
    m_dragging = true;
    m_touchMoved = false;
    // Measured in the view's space, which stays still while the container moves, so the content's
    // own movement doesn't disturb the distances.
    m_touchStart = convertToNodeSpace(touch->getLocation());
    m_lastTouch = m_touchStart;
    m_scrollSpeed = Vec2::ZERO;
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*)
{
    if (touch != m_touch || !m_dragging) return;
    Vec2 point = convertToNodeSpace(touch->getLocation());
    if (!m_touchMoved) {
        Vec2 fromStart = point - m_touchStart;
        // Only travel along the scroll direction counts, so a sideways swipe doesn't start a
        // vertical drag.
        float along = m_direction == Direction::Horizontal ? std::fabs(fromStart.x)
                      : m_direction == Direction::Vertical ? std::fabs(fromStart.y)
                                                           : fromStart.length();
        if (along < MOVE_THRESHOLD) return;
        m_touchMoved = true;
        m_lastTouch = point;  // the drag starts here, so the content doesn't jump by the threshold
        return;
    }
    Vec2 delta = point - m_lastTouch;
    m_lastTouch = point;
    // Direction::None clears both parts, so such a view takes the touch but its content doesn't
    // move.
    if (m_direction == Direction::Horizontal || m_direction == Direction::None) delta.y = 0;
    if (m_direction == Direction::Vertical || m_direction == Direction::None) delta.x = 0;

    Vec2 current = getContentOffset();
    Vec2 wanted = current + delta;
    Vec2 clamped = clampOffset(wanted);
    if (!m_bounceable) {
        wanted = clamped;
    } else {
        // Resistance past the edges, so the overscroll feels elastic.
        if (clamped.x != wanted.x) wanted.x = current.x + delta.x * kOverscrollResistance;
        // Each axis is slowed on its own: with y at 10, an upper limit of 0 and a finger move of
        // 10, the content goes to 10 + 10 * 0.5 = 15 instead of 20.
        if (clamped.y != wanted.y) wanted.y = current.y + delta.y * kOverscrollResistance;
    }
    // The speed is the distance the content really moves, after limits and resistance, so a drag
    // against a fixed edge leaves nothing to coast with.
    m_scrollSpeed = wanted - current;
    if (wanted != current) moveContainer(wanted);
}

void ScrollView::onTouchEnded(Touch* touch, Event*)
{
    if (touch != m_touch) return;
    RefPtr<ScrollView> keep(this);
    m_touch->release();
    m_touch = nullptr;
    m_dragging = false;
    // Coasting needs a real drag and enough speed on at least one axis. A tap or a slow release
    // only brings the content back into range.
    if (m_touchMoved && (std::fabs(m_scrollSpeed.x) >= MIN_SPEED || std::fabs(m_scrollSpeed.y) >= MIN_SPEED)) {
        m_decelerating = true;
        schedule([this](float dt) { decelerate(dt); }, kDecelerateKey);
    } else {
        relocate();
    }
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event)
{
    if (touch != m_touch) return;
    // Clearing the speed first leaves the shared ending nothing to coast with.
    m_scrollSpeed = Vec2::ZERO;
    onTouchEnded(touch, event);
}

void ScrollView::onExit()
{
    if (m_touch) {
        // Released directly and not through onTouchEnded, which could schedule coasting or a slide
        // on a view that is leaving the stage.
        m_touch->release();
        m_touch = nullptr;
    }
    m_dragging = false;
    stopScrolling();
    Layer::onExit();
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    if (!isVisible()) return;
    if (!m_clipping || !renderer) {
        Layer::visit(renderer, parentTransform, parentDirty);
        return;
    }
    // The commands are members because the renderer is given their addresses and runs them after
    // this visit has queued them.
    m_beginClip.init(getGlobalZOrder());
    m_beginClip.func = [this, renderer] {
        // The model transform is this frame's: the visit computed it before the commands run.
        Rect box = getModelTransform().apply(Rect(0, 0, m_viewSize.width, m_viewSize.height));
        pushClip(renderer, box);
    };
    renderer->addCommand(&m_beginClip);
    // The content is queued between the two commands, so its drawing falls between setting the
    // scissor box and undoing it. Each push needs its pop, or the shared stack would keep clipping
    // what comes later.
    Layer::visit(renderer, parentTransform, parentDirty);
    m_endClip.init(getGlobalZOrder());
    m_endClip.func = [renderer] { popClip(renderer); };
    renderer->addCommand(&m_endClip);
}

}  // namespace engine
