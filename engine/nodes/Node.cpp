/*
 * Keeps a tree of retained children and turns each node's position, anchor, scale and rotation
 * into matrices, computed only when needed. Setters mark the transform dirty; a visit from the
 * root then passes world transforms down, sorts children and draws them around their parent.
 * Displayed opacity and colour are pushed down the tree as soon as they change, not during the
 * visit. Entering and leaving the stage resumes and pauses the node's entries in the scheduler,
 * action manager and event dispatcher, which are shared through the Director.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

// Shared by all nodes, so stamps stay comparable when a child moves between parents.
unsigned g_nextOrderOfArrival = 0;
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

}  // namespace

Node* Node::create()
{
    return createAutoreleased<Node>();
}

Node::Node() = default;

// Children that someone else still retains outlive this node, so their parent pointer is cleared
// before the release. The scheduler, action manager and dispatcher refer to this node by address
// and must forget it here; the null test covers destruction when there is no Director.
Node::~Node()
{
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    if (Director* director = Director::peekInstance()) {
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    if (m_userObject) m_userObject->release();
}

bool Node::init()
{
    return true;
}

// --- Children ------------------------------------------------------------------------------------

void Node::addChild(Node* child)
{
    // A null child gets placeholder values here and is rejected, with a log line, by the overload
    // that takes a tag.
    addChild(child, child ? child->m_localZOrder : 0, child ? child->m_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child ? child->m_tag : INVALID_TAG);
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child) {
        log("Node::addChild: null child");
        return;
    }
    if (child->m_parent) {
        log("Node::addChild: child already has a parent");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    child->retain();
    m_children.push_back(child);
    child->m_parent = this;
    child->m_tag = tag;
    child->m_localZOrder = localZOrder;
    child->m_orderOfArrival = ++g_nextOrderOfArrival;
    child->markTransformDirty();
    m_childrenSortDirty = true;
    if (m_cascadeOpacity) child->updateDisplayedOpacity(m_displayedOpacity);
    if (m_cascadeColor) child->updateDisplayedColor(m_displayedColor);
    // Comes last so that the enter hooks see a child that is fully linked, stamped and coloured.
    // If this node is not running, the child enters later, from this node's own onEnter.
    if (m_running) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (child) child->setName(name);
    addChild(child, localZOrder, child ? child->m_tag : INVALID_TAG);
}

Node* Node::getChildByTag(int tag) const
{
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    if (name.empty()) return nullptr;
    for (Node* child : m_children) {
        if (child->m_name == name) return child;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const
{
    // Sorting changes only the order, not the set of children, so it is done even through a const
    // reference. The returned reference is to the live list; copy it before running code that may
    // add or remove children.
    const_cast<Node*>(this)->sortAllChildren();
    return m_children;
}

void Node::sortAllChildren()
{
    if (!m_childrenSortDirty) return;
    // std::sort is not stable, so the arrival stamp settles equal z values. For example, (z 0,
    // stamp 5), (z -1, stamp 7), (z 0, stamp 3) sorts to stamps 7, 3, 5.
    std::sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenSortDirty = false;
}

void Node::removeFromParent()
{
    removeFromParentAndCleanup(true);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // Goes through the virtual removeChild, so a parent that overrides it also sees children that
    // remove themselves.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::detachChild(Node* child, bool cleanup)
{
    // The child exits while still linked, so its exit hooks can reach the parent and the scene.
    if (child->m_running) child->onExit();
    if (cleanup) child->cleanup();
    // The exit hooks may already have moved the child elsewhere.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    child->m_parent = nullptr;
    // Deferred so that a node removed from inside its own callback stays alive until the frame ends.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren()
{
    removeAllChildrenWithCleanup(true);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Iterates over a copy because detaching erases from m_children and exit hooks may change it
    // further. The parent test skips children that a hook has already moved away. This calls
    // detachChild directly, so overrides of removeChild are not run for these children.
    std::vector<Node*> children = m_children;
    for (Node* child : children) {
        if (child->m_parent == this) detachChild(child, cleanup);
    }
}

void Node::reorderChild(Node* child, int localZOrder)
{
    if (!child || child->m_parent != this) return;
    child->m_localZOrder = localZOrder;
    child->touchOrderOfArrival();
}

void Node::setLocalZOrder(int z)
{
    m_localZOrder = z;
    touchOrderOfArrival();
}

void Node::touchOrderOfArrival()
{
    m_orderOfArrival = ++g_nextOrderOfArrival;
    if (m_parent) m_parent->m_childrenSortDirty = true;
}

// --- Geometry ------------------------------------------------------------------------------------

void Node::markTransformDirty()
{
    m_transformDirty = true;
    m_transformUpdated = true;
}

void Node::setPosition(const Vec2& position)
{
    if (position == m_position) return;
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    if (anchor == m_anchorPoint) return;
    m_anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const
{
    return Vec2(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    if (ignore == m_ignoreAnchorPointForPosition) return;
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    if (size == m_contentSize) return;
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    m_scaleX = scaleX;
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX)
{
    setScale(scaleX, m_scaleY);
}

void Node::setScaleY(float scaleY)
{
    setScale(m_scaleX, scaleY);
}

void Node::setRotation(float degrees)
{
    if (degrees == m_rotation) return;
    m_rotation = degrees;
    // Positive rotation turns clockwise.
    float radians = -degrees * kDegreesToRadians;
    // The angle is negated because a positive angle turns anticlockwise with y up. At 90 degrees
    // the cosine is about 0 and the sine -1, so the point (1, 0) goes to (0, -1), a clockwise
    // turn.
    m_rotationCos = std::cos(radians);
    m_rotationSin = std::sin(radians);
    markTransformDirty();
}

Rect Node::getBoundingBox() const
{
    return getNodeToParentTransform().apply(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// Rebuilds the cached matrix only when dirty. The translation is chosen so that the anchor lands
// on `origin` after scaling and rotation. With size 100 x 50, anchor (0.5, 0.5), position (200,
// 100) and scale 2, the anchor is (50, 25) and the translation is (200 - 100, 100 - 50) = (100,
// 50).
const AffineTransform& Node::getNodeToParentTransform() const
{
    if (!m_transformDirty) return m_transform;
    Vec2 anchor = getAnchorPointInPoints();
    float cs = m_rotationCos, sn = m_rotationSin;
    float a = cs * m_scaleX, b = sn * m_scaleX, c = -sn * m_scaleY, d = cs * m_scaleY;
    Vec2 origin = m_position;
    // Moving the origin by the unscaled anchor puts the bottom-left corner at the position when
    // scale is 1 and rotation 0. In the example above the origin becomes (250, 125); at scale 1
    // the translation is then (200, 100), the position itself.
    if (m_ignoreAnchorPointForPosition) origin += anchor;
    m_transform =
        AffineTransform(a, b, c, d, origin.x - (a * anchor.x + c * anchor.y), origin.y - (b * anchor.x + d * anchor.y));
    m_transformDirty = false;
    return m_transform;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverted();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Composes fresh matrices up to the root instead of using m_modelTransform, which is only as
    // recent as the last visit. The result is therefore right straight after a move, at a cost
    // that grows with the node's depth.
    for (const Node* p = m_parent; p; p = p->m_parent) t = p->getNodeToParentTransform().after(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverted();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const
{
    return touch ? convertToNodeSpace(touch->getLocation()) : Vec2();
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const
{
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Vec2();
}

// --- Appearance ----------------------------------------------------------------------------------

void Node::setOpacity(uint8_t opacity)
{
    m_realOpacity = opacity;
    // 255 is the neutral factor, used when there is no parent or the parent does not cascade.
    uint8_t parentOpacity = (m_parent && m_parent->m_cascadeOpacity) ? m_parent->m_displayedOpacity : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The product is computed as int, so it cannot overflow a byte before the division, which
    // rounds down: 128 under a parent of 128 gives 16384 / 255 = 64. The real opacity is left
    // alone, so repeated updates do not accumulate rounding.
    m_displayedOpacity = static_cast<uint8_t>(m_realOpacity * parentOpacity / 255);
    if (!m_cascadeOpacity) return;
    for (Node* child : m_children) child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setColor(const Color3B& color)
{
    m_realColor = color;
    Color3B parentColor = (m_parent && m_parent->m_cascadeColor) ? m_parent->m_displayedColor : Color3B::WHITE;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Each channel is scaled like the opacity, with white as the neutral parent colour.
    m_displayedColor = Color3B(static_cast<uint8_t>(m_realColor.r * parentColor.r / 255),
                               static_cast<uint8_t>(m_realColor.g * parentColor.g / 255),
                               static_cast<uint8_t>(m_realColor.b * parentColor.b / 255));
    if (!m_cascadeColor) return;
    for (Node* child : m_children) child->updateDisplayedColor(m_displayedColor);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (enabled == m_cascadeOpacity) return;
    m_cascadeOpacity = enabled;
    // Switching off passes 255, which gives the children back their own opacity; otherwise they
    // would keep the last value multiplied in.
    uint8_t passed = enabled ? m_displayedOpacity : 255;
    for (Node* child : m_children) child->updateDisplayedOpacity(passed);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (enabled == m_cascadeColor) return;
    m_cascadeColor = enabled;
    Color3B passed = enabled ? m_displayedColor : Color3B::WHITE;
    for (Node* child : m_children) child->updateDisplayedColor(passed);
}

void Node::setUserObject(Ref* object)
{
    // Retains before releasing, so setting the same object again cannot destroy it in between.
    if (object) object->retain();
    if (m_userObject) m_userObject->release();
    m_userObject = object;
}

// --- Stage ---------------------------------------------------------------------------------------

void Node::enterStage()
{
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    getEventDispatcher()->resumeEventListenersForTarget(this);
}

void Node::exitStage()
{
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::onEnter()
{
    if (m_running) return;
    // Set before the children enter, so a child added from a hook during this enters at once
    // through addChild. The loop below then skips it because it is already running, as it skips
    // children that have since left.
    m_running = true;
    enterStage();
    // A copy, because an enter hook may add or remove children.
    std::vector<Node*> children = getChildren();
    for (Node* child : children) {
        if (child->m_parent == this && !child->m_running) child->onEnter();
    }
}

void Node::onExit()
{
    if (!m_running) return;
    std::vector<Node*> children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if ((*it)->m_parent == this && (*it)->m_running) (*it)->onExit();
    }
    exitStage();
    // Cleared last, so this node still reports itself as running while its children exit.
    m_running = false;
}

// Event listeners are not removed here: after an exit they stay paused, and the destructor removes
// them. A node removed with cleanup and added again thus keeps its listeners but not its actions
// or scheduled callbacks.
void Node::cleanup()
{
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<Node*> children = m_children;
    for (Node* child : children) child->cleanup();
}

Scene* Node::getScene() const
{
    const Node* root = this;
    while (root->m_parent) root = root->m_parent;
    // Yields null when the topmost node is not a Scene, as in a subtree that has not been attached
    // yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

// --- Scheduling ----------------------------------------------------------------------------------

void Node::scheduleUpdate()
{
    scheduleUpdateWithPriority(0);
}

void Node::scheduleUpdateWithPriority(int priority)
{
    // Work scheduled off stage starts paused and is resumed by enterStage. The lambda holds a
    // plain pointer to this node, so the destructor's unscheduling is what keeps it from outliving
    // the node.
    getScheduler()->scheduleUpdate(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, const std::string& key)
{
    schedule(std::move(callback), 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key)
{
    schedule(std::move(callback), interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !m_running, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key)
{
    // A repeat count of 0 means a single call, made once the delay has passed.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const
{
    return getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks()
{
    getScheduler()->unscheduleAllForTarget(this);
}

void Node::pause()
{
    exitStage();
}

void Node::resume()
{
    enterStage();
}

// --- Actions -------------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action) return nullptr;
    // As with scheduling, an action started off stage waits until the node enters.
    getActionManager()->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions()
{
    getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Drawing -------------------------------------------------------------------------------------

bool Node::updateModelTransform(const AffineTransform& parentTransform, bool parentDirty)
{
    bool dirty = parentDirty || m_transformUpdated;
    if (dirty) m_modelTransform = parentTransform.after(getNodeToParentTransform());
    m_transformUpdated = false;
    return dirty;
}

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    if (!m_visible) {
        // Skipped now, so remember that the parent moved meanwhile.
        if (parentDirty) m_transformUpdated = true;
        return;
    }
    bool dirty = updateModelTransform(parentTransform, parentDirty);

    // Must precede the loops: the first stops at the first child whose z is not negative and so
    // relies on ascending order. With z values -2, -1, 0 and 3, the first two are visited, then
    // this node draws, and the second loop carries on from the same index with 0 and 3.
    sortAllChildren();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i) {
        m_children[i]->visit(renderer, m_modelTransform, dirty);
    }
    draw(renderer, m_modelTransform);
    for (; i < m_children.size(); ++i) m_children[i]->visit(renderer, m_modelTransform, dirty);
}

void Node::draw(Renderer*, const AffineTransform&) {}

Scheduler* Node::getScheduler() const
{
    return Director::getInstance()->getScheduler();
}

ActionManager* Node::getActionManager() const
{
    return Director::getInstance()->getActionManager();
}

EventDispatcher* Node::getEventDispatcher() const
{
    return Director::getInstance()->getEventDispatcher();
}

}  // namespace engine
