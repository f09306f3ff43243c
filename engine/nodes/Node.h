// The scene-graph node: a transform (position, anchor, size, scale, rotation), visibility, opacity and
// colour, an ordered list of retained children, and access to the scheduler, actions and input of the
// node. Rendering subclasses override draw(); containers that clip or redirect drawing override visit().
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

class Node : public Ref {
public:
    // Tag of a node that has none.
    static constexpr int INVALID_TAG = -1;

    // Objects are made with create(), which runs init(); the constructor alone leaves them uninitialised.
    Node();
    static Node* create();
    ~Node() override;

    // Runs once after construction; subclasses chain to it and return false on failure.
    virtual bool init();

    // --- Children --------------------------------------------------------------------------------
    // Children are kept in ascending local z, then in order of arrival (adding, or setting a z again,
    // makes a child the latest arrival). The parent retains each child; adding a child that already
    // has a parent is refused with a log line. A child added to a running parent enters the stage.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    // The first child with the tag or name, or null.
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // The children in draw order (sorted on access).
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }

    // Removing leaves the stage first (exit hooks), then with `cleanup` stops the node's actions and
    // scheduled work (and its children's). The parent's reference is released at the end of the frame,
    // so a node may remove itself or a sibling from its own update, action or touch handler.
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // Sets the child's local z and renews its arrival order.
    virtual void reorderChild(Node* child, int localZOrder);
    // Sorts the children now if their order changed.
    void sortAllChildren();

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // --- Ordering --------------------------------------------------------------------------------
    // Sets the local z (among siblings) and renews the arrival order.
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    // The renderer's order across the whole scene; nodes of equal global z keep tree order.
    void setGlobalZOrder(float z) { m_globalZOrder = z; }
    float getGlobalZOrder() const { return m_globalZOrder; }
    // Increasing stamp of the last add or z change, for stable ordering.
    unsigned getOrderOfArrival() const { return m_orderOfArrival; }

    // --- Geometry --------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return m_position; }
    void setPositionX(float x) { setPosition(Vec2(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Vec2(m_position.x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }

    // Normalised point of the content ((0, 0) bottom left, (1, 1) top right) that sits at the position
    // and about which the node scales and rotates.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return m_anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the content's bottom-left corner whatever the anchor; scaling and
    // rotation still pivot about the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return m_contentSize; }

    void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    void setScaleX(float scaleX);
    void setScaleY(float scaleY);
    // The x scale; meaningful as "the" scale when both are equal.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees, clockwise.
    void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // --- Transforms and conversions --------------------------------------------------------------
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // As above, with node points measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;

    // --- Appearance ------------------------------------------------------------------------------
    virtual void setVisible(bool visible) { m_visible = visible; }
    bool isVisible() const { return m_visible; }

    // Opacity 0..255 and colour of this node. The displayed values multiply in the parent's displayed
    // values when the parent cascades them.
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return m_realOpacity; }
    uint8_t getDisplayedOpacity() const { return m_displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return m_realColor; }
    const Color3B& getDisplayedColor() const { return m_displayedColor; }
    // When on, this node's displayed opacity (colour) multiplies into its children's.
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return m_cascadeColor; }
    // Recomputes the displayed values from the parent's and passes them on to cascading children.
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // --- User data -------------------------------------------------------------------------------
    // Not owned.
    void setUserData(void* data) { m_userData = data; }
    void* getUserData() const { return m_userData; }
    // Retained until replaced or the node dies.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return m_userObject; }

    // --- Stage -----------------------------------------------------------------------------------
    // Entering runs this node first, then its children in order; exiting runs the children first, in
    // reverse order. A node off stage has its scheduled work, actions and listeners paused.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return m_running; }
    // Stops this node's and its children's actions and scheduled work.
    virtual void cleanup();
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    // --- Scheduling ------------------------------------------------------------------------------
    // Per-frame update(dt) at a priority (lower first; equal priorities in scheduling order).
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    // Keyed timed callbacks (see Scheduler::schedule).
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses (resumes) this node's scheduled work, actions and listeners.
    virtual void pause();
    virtual void resume();

    // --- Actions ---------------------------------------------------------------------------------
    // Starts `action` on this node (retained by the action manager until it finishes or is stopped).
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Drawing ---------------------------------------------------------------------------------
    // Walks the subtree in draw order: children with negative z, this node's draw(), the others.
    // `parentTransform` is the parent's node-to-world transform; `parentDirty` says it changed since
    // the last visit. Invisible nodes and their children are skipped.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty);
    // Draws this node alone; `transform` is its node-to-world transform. Empty here.
    virtual void draw(Renderer* renderer, const AffineTransform& transform);
    // The node-to-world transform computed by the last visit.
    const AffineTransform& getModelTransform() const { return m_modelTransform; }

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

protected:
    void markTransformDirty();
    // Recomputes the model transform when this node or its parent changed since the last visit and
    // returns whether it did (the children must then recompute theirs). For visit() overrides.
    bool updateModelTransform(const AffineTransform& parentTransform, bool parentDirty);
    // Renews the arrival stamp and asks the parent to re-sort.
    void touchOrderOfArrival();

    std::vector<Node*> m_children;

private:
    void detachChild(Node* child, bool cleanup);
    void enterStage();
    void exitStage();

    Node* m_parent = nullptr;
    int m_tag = INVALID_TAG;
    std::string m_name;
    int m_localZOrder = 0;
    float m_globalZOrder = 0.0f;
    unsigned m_orderOfArrival = 0;
    mutable bool m_childrenSortDirty = false;

    Vec2 m_position;
    Vec2 m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    float m_rotationCos = 1.0f;  // of the rotation, kept so moving a turned node needs no trigonometry
    float m_rotationSin = 0.0f;
    bool m_ignoreAnchorPointForPosition = false;
    mutable AffineTransform m_transform;
    mutable bool m_transformDirty = true;
    bool m_transformUpdated = true;  // since the last visit
    AffineTransform m_modelTransform;

    bool m_visible = true;
    uint8_t m_realOpacity = 255;
    uint8_t m_displayedOpacity = 255;
    Color3B m_realColor = Color3B::WHITE;
    Color3B m_displayedColor = Color3B::WHITE;
    bool m_cascadeOpacity = false;
    bool m_cascadeColor = false;

    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;
    bool m_running = false;
};

}  // namespace engine
