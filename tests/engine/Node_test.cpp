/*
 * Pins down the behaviour of the node tree: child order, lookup, enter and exit, coordinate
 * conversion, cascading colour and the transforms used for drawing. Lifecycle tests use a node
 * that writes its enter, exit and destruction into a list owned by the fixture. A removed node
 * exits the stage at once but is freed only when the director finishes a step, so tests may go on
 * using it until they step.
 */
#include "engine/nodes/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTestFixture.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"

using engine::Node;
using engine::Vec2;

namespace {

// Records its life into a list it does not own, which must outlive the node.
struct LifecycleNode : Node {
    static LifecycleNode* create(std::vector<std::string>* log, std::string name)
    {
        auto* n = engine::createAutoreleased<LifecycleNode>();
        n->events = log;
        n->label = std::move(name);
        return n;
    }
    void onEnter() override
    {
        // Logged before the base call, which enters the children, so the parent's line comes
        // first. The exit below does the reverse and logs after the base call has taken the
        // children off.
        events->push_back("enter " + label);
        Node::onEnter();
    }
    void onExit() override
    {
        Node::onExit();
        events->push_back("exit " + label);
    }
    ~LifecycleNode() override
    {
        // The list is attached only after construction, so a node that dies before that has
        // nothing to write to.
        if (events) events->push_back("dead " + label);
    }
    std::vector<std::string>* events = nullptr;
    std::string label;
};

// Joins the tags in child order, so "312" means tag 3 comes first. The result is unambiguous only
// for tags of one digit.
std::string tagsOf(const Node* parent)
{
    std::string out;
    for (Node* child : parent->getChildren()) out += std::to_string(child->getTag());
    return out;
}

}  // namespace

class NodeTest : public EngineTest {
protected:
    // Outlives the nodes, which die when the fixture tears the director down.
    std::vector<std::string> events;
};

TEST_F(NodeTest, ChildrenAreOrderedByZThenArrival)
{
    struct Step {
        const char* what;
        int tag;  // child to add (new) or to re-z (existing)
        int z;
        const char* expected;
    };
    // The steps build on one another. From "3124", giving tag 1 its old z 0 again moves it behind
    // tag 2, hence "3214"; moving tag 4 to -1 puts it after tag 3, which got there earlier, hence
    // "3421".
    const Step steps[] = {
        {"add", 1, 0, "1"},
        {"add", 2, 0, "12"},
        {"add", 3, -1, "312"},
        {"add", 4, 5, "3124"},
        {"rez", 1, 0, "3214"},  // same z again renews arrival
        {"rez", 4, -1, "3421"},
        {"reorder", 2, 9,
         "341"
         "2"},
    };
    Node* parent = Node::create();
    for (const Step& s : steps) {
        std::string what = s.what;
        if (what == "add") {
            parent->addChild(Node::create(), s.z, s.tag);
        } else if (what == "rez") {
            parent->getChildByTag(s.tag)->setLocalZOrder(s.z);
        } else {
            parent->reorderChild(parent->getChildByTag(s.tag), s.z);
        }
        EXPECT_EQ(tagsOf(parent), s.expected) << what << " " << s.tag;
    }
    // Changing z moves a child and must not add or drop one.
    EXPECT_EQ(parent->getChildrenCount(), 4u);
}

TEST_F(NodeTest, LookUpAddAndRemoveByTagAndName)
{
    Node* parent = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    parent->addChild(a, 0, 7);
    parent->addChild(b, 0, "bee");
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);
    EXPECT_EQ(parent->getChildByName(""), nullptr);

    // A child with a parent cannot be added elsewhere.
    Node* other = Node::create();
    // The second add is refused and leaves both the parent and the child as they were.
    other->addChild(a);
    EXPECT_EQ(a->getParent(), parent);

    parent->removeChildByTag(7);
    // The pointer is still good after the removal because no step has run in this test.
    EXPECT_EQ(a->getParent(), nullptr);
    parent->removeChildByName("bee");
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(NodeTest, RemovedChildLivesUntilTheFrameEnds)
{
    engine::Scene* scene = runScene();
    scene->addChild(LifecycleNode::create(&events, "a"));
    Node* a = scene->getChildren()[0];
    a->removeFromParent();
    // The destructor's line is missing here: removal ends the stage life at once, while the pool
    // holds the node until the step below.
    EXPECT_EQ(events, (std::vector<std::string>{"enter a", "exit a"}));
    director()->step(0.0f);
    EXPECT_EQ(events.back(), "dead a");
}

TEST_F(NodeTest, EnterRunsParentFirstExitRunsChildrenFirstInReverse)
{
    engine::Scene* scene = runScene();
    auto* root = LifecycleNode::create(&events, "root");
    // Added while root is off stage, so nothing is logged yet; adding root to the running scene
    // then enters the whole subtree. The child x arrives first but has z 1, so y with z 0 enters
    // before it.
    root->addChild(LifecycleNode::create(&events, "x"), 1);
    root->addChild(LifecycleNode::create(&events, "y"), 0);
    scene->addChild(root);
    EXPECT_TRUE(root->isRunning());
    EXPECT_EQ(events, (std::vector<std::string>{"enter root", "enter y", "enter x"}));
    events.clear();
    scene->removeChild(root);
    EXPECT_EQ(events, (std::vector<std::string>{"exit x", "exit y", "exit root"}));
    // The node can still be asked, since removal does not free it before a step.
    EXPECT_FALSE(root->isRunning());
}

TEST_F(NodeTest, CoordinateConversion)
{
    struct Case {
        const char* name;
        Vec2 position, anchor;
        float width, height, scaleX, scaleY, rotation;
        bool ignoreAnchor;
        Vec2 local, world;
    };
    // World is position plus rotated and scaled (local minus anchor offset). For "scaled corner"
    // the offset is (5, 10), so (0, 0) gives (-5 * 2, -10 * 3) = (-10, -30) and lands on (90, 20).
    // When the anchor is ignored for the position, the node's corner sits on the position itself.
    const Case cases[] = {
        {"plain", {100, 50}, {0, 0}, 10, 10, 1, 1, 0, false, {1, 2}, {101, 52}},
        {"anchor middle", {100, 50}, {0.5f, 0.5f}, 10, 20, 1, 1, 0, false, {0, 0}, {95, 40}},
        {"scaled about anchor", {100, 50}, {0.5f, 0.5f}, 10, 20, 2, 3, 0, false, {5, 10}, {100, 50}},
        {"scaled corner", {100, 50}, {0.5f, 0.5f}, 10, 20, 2, 3, 0, false, {0, 0}, {90, 20}},
        {"rotated 90 clockwise", {0, 0}, {0, 0}, 10, 10, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"ignore anchor", {100, 50}, {0.5f, 0.5f}, 10, 20, 1, 1, 0, true, {0, 0}, {100, 50}},
    };
    for (const Case& c : cases) {
        Node* n = Node::create();
        n->setPosition(c.position);
        n->setAnchorPoint(c.anchor);
        n->setContentSize(engine::Size(c.width, c.height));
        n->setScale(c.scaleX, c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        EXPECT_TRUE(n->convertToWorldSpace(c.local).fuzzyEquals(c.world, 1e-4f)) << c.name;
        EXPECT_TRUE(n->convertToNodeSpace(c.world).fuzzyEquals(c.local, 1e-4f)) << c.name;
        // The AR calls measure from the anchor point instead of the corner. In "anchor middle" the
        // corner becomes (-5, -10) and must still map to (95, 40). The offset applies in the
        // ignore-anchor case too.
        Vec2 ar = c.local - n->getAnchorPointInPoints();
        EXPECT_TRUE(n->convertToWorldSpaceAR(ar).fuzzyEquals(c.world, 1e-4f)) << c.name;
        EXPECT_TRUE(n->convertToNodeSpaceAR(c.world).fuzzyEquals(ar, 1e-4f)) << c.name;
    }
}

TEST_F(NodeTest, NestedConversionAndBoundingBox)
{
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2.0f);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setContentSize(engine::Size(4, 6));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->addChild(child);
    // The child's anchor sits at (10, 0) in its parent, which is scaled by 2 and placed at (100,
    // 100): 100 + 2 * 10 = 120.
    EXPECT_TRUE(child->convertToWorldSpaceAR(Vec2()).fuzzyEquals(Vec2(120, 100), 1e-4f));
    // The box is in the parent's space, so the parent's scale does not enter: half of 4 x 6 is
    // taken from (10, 0), which gives the origin (8, -3).
    engine::Rect box = child->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 8);
    EXPECT_FLOAT_EQ(box.origin.y, -3);
    EXPECT_FLOAT_EQ(box.size.width, 4);
    EXPECT_FLOAT_EQ(box.size.height, 6);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhenSwitchedOn)
{
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(200);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    // Integer arithmetic: 200 * 128 / 255 is 100. The child's own value stays 200, which is how
    // switching the cascade off can bring it back.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
    EXPECT_EQ(child->getOpacity(), 200);
    parent->setCascadeColorEnabled(true);
    parent->setColor(engine::Color3B(255, 0, 128));
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 128));
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
}

TEST_F(NodeTest, UserObjectIsRetainedAndLayersFillTheWindow)
{
    Node* n = Node::create();
    Node* payload = Node::create();
    n->setUserObject(payload);
    // One reference comes from creation and is left to the pool; the other belongs to the node
    // that holds the object. Setting null gives that one back.
    EXPECT_EQ(payload->getReferenceCount(), 2u);
    n->setUserObject(nullptr);
    EXPECT_EQ(payload->getReferenceCount(), 1u);

    engine::Layer* layer = engine::Layer::create();
    // The size comes from the 960 x 640 window the fixture sets, whereas a LayerColor with an
    // explicit size keeps its own.
    EXPECT_EQ(layer->getContentSize(), engine::Size(960, 640));
    EXPECT_TRUE(layer->isIgnoreAnchorPointForPosition());
    engine::LayerColor* veil = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), 100, 50);
    EXPECT_EQ(veil->getContentSize(), engine::Size(100, 50));
    EXPECT_EQ(veil->getFillColor(), engine::Color4B(0, 0, 0, 150));
}

TEST_F(NodeTest, VisitKeepsModelTransformsCurrentAcrossHiddenFrames)
{
    struct Recorder : Node {
        std::vector<Vec2>* origins = nullptr;
        // Records where the node's own origin lands under the transform it is asked to draw with.
        void draw(engine::Renderer*, const engine::AffineTransform& t) override { origins->push_back(t.apply(Vec2())); }
    };
    std::vector<Vec2> origins;
    Node* root = Node::create();
    Node* parent = Node::create();
    auto* leaf = engine::createAutoreleased<Recorder>();
    leaf->origins = &origins;
    root->addChild(parent);
    parent->addChild(leaf);
    leaf->setPosition(1, 1);
    // Visits the tree directly, without stage or director. The null renderer is fine because the
    // recorder ignores it.
    auto frame = [&] { root->visit(nullptr, engine::AffineTransform::IDENTITY, false); };
    frame();
    parent->setVisible(false);
    root->setPosition(0, 5);  // an ancestor moves while the subtree is hidden
    frame();
    parent->setVisible(true);
    frame();
    parent->setPosition(10, 0);
    frame();
    // Four frames give three entries, since the hidden one draws nothing. The third frame must
    // show the move made while hidden, (1, 1 + 5), although nothing moved in that frame itself; a
    // transform kept from the first frame would give (1, 1) again.
    EXPECT_EQ(origins, (std::vector<Vec2>{Vec2(1, 1), Vec2(1, 6), Vec2(11, 6)}));
}
