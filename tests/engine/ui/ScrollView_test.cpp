/*
 * Checks the offset limits, dragging, gliding, bouncing and child handling of a scroll view. The
 * fixture shows 400 points of a content 1000 points high, and is itself the view's delegate,
 * counting the scroll reports. Offsets at rest run from -600, with the content's top in view, to
 * 0, with its bottom in view. Drags go through the event dispatcher with a frame after each move,
 * and settle() then runs frames until the view comes to rest.
 */
#include "engine/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "engine/EngineTestFixture.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/ScrollViewDelegate.h"

namespace {

using engine::EventTouch;
using engine::Node;
using engine::ScrollView;
using engine::Size;
using engine::Vec2;

class ScrollViewTest : public EngineTest, public engine::ScrollViewDelegate {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        scene = runScene();
        content = Node::create();
        content->setContentSize(Size(300, 1000));
        view = ScrollView::create(Size(300, 400), content);
        view->setDirection(ScrollView::Direction::Vertical);
        view->setPosition(50, 50);
        view->setDelegate(this);
        scene->addChild(view);
        view->setContentOffset(Vec2(0, view->minContainerOffset().y));  // top of the content in view
        director()->step(0);
        // Placing the content may already have reported a scroll, so the count starts afresh here.
        scrolls = 0;
    }

    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    void touch(EventTouch::EventCode code, float x, float y)
    {
        director()->getEventDispatcher()->handleTouch(code, 1, Vec2(x, y));
    }
    // A drag in steps of `step` points along y, one frame apart.
    void drag(float fromY, float toY, float step)
    {
        touch(EventTouch::EventCode::Began, 200, fromY);
        float y = fromY;
        // Looking at the sign of step lets one loop drag both ways; a step of 0 moves nothing. y
        // can run past toY when the distance isn't a multiple of step, and the finger is lifted at
        // that same y.
        while ((step > 0 && y < toY) || (step < 0 && y > toY)) {
            y += step;
            touch(EventTouch::EventCode::Moved, 200, y);
            director()->step(1.0f / 60);
        }
        touch(EventTouch::EventCode::Ended, 200, y);
    }
    void settle()
    {
        // The cap of 600 frames, 10 seconds, stops a view that keeps scrolling from hanging the
        // test.
        for (int i = 0; i < 600 && view->isScrolling(); ++i) director()->step(1.0f / 60);
    }

    engine::Scene* scene = nullptr;
    Node* content = nullptr;
    ScrollView* view = nullptr;
    int scrolls = 0;
};

TEST_F(ScrollViewTest, OffsetRangeAndClampingWithoutBounce)
{
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, -600));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    // With bounce off, 50 is held at 0 and -900 at -600, and each of the two calls reports one
    // scroll.
    view->setBounceable(false);
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    view->setContentOffset(Vec2(0, -900));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -600));
    EXPECT_EQ(scrolls, 2);
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAfterItsDuration)
{
    view->setContentOffsetInDuration(Vec2(0, -100), 0.5f);
    EXPECT_TRUE(view->isScrolling());
    // 15 frames are 0.25 s, half of the duration. The 16 more make 31 frames, one beyond the 30
    // that 0.5 s needs, so rounding in the summed frame times can't leave the animation
    // unfinished.
    for (int i = 0; i < 15; ++i) director()->step(1.0f / 60);
    float halfway = view->getContentOffset().y;
    EXPECT_GT(halfway, -600);
    EXPECT_LT(halfway, -100);
    for (int i = 0; i < 16; ++i) director()->step(1.0f / 60);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -100);
    EXPECT_FALSE(view->isScrolling());
    EXPECT_GE(scrolls, 2);
}

TEST_F(ScrollViewTest, DraggingMovesTheContentAndDeceleratesAfterRelease)
{
    // Finger up by 100 points in steps of 10: past the 7-point threshold the content follows.
    drag(100, 200, 10);
    float released = view->getContentOffset().y;
    // Ten moves of 10 points give only 90: the first one crosses the threshold and starts the drag
    // without moving the content.
    EXPECT_NEAR(released, -600 + 90, 0.01);
    EXPECT_TRUE(view->isScrolling());
    settle();
    float stopped = view->getContentOffset().y;
    EXPECT_GT(stopped, released + 50);  // kept gliding the same way
    EXPECT_LE(stopped, 0);
    EXPECT_FALSE(view->isScrolling());
}

TEST_F(ScrollViewTest, PullingPastTheEdgeBouncesBack)
{
    drag(300, 100, -20);  // finger down at the top end: the content overscrolls
    EXPECT_LT(view->getContentOffset().y, -600);
    settle();
    EXPECT_FLOAT_EQ(view->getContentOffset().y, -600);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrWithTouchOffAreIgnored)
{
    drag(500, 600, 20);  // above the view (it spans y 50..450)
    EXPECT_EQ(view->getContentOffset().y, -600);
    view->setTouchEnabled(false);
    // This drag starts inside the view, so only the touch switch can stop it.
    drag(100, 300, 20);
    EXPECT_EQ(view->getContentOffset().y, -600);
    EXPECT_EQ(scrolls, 0);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer)
{
    Node* row = Node::create();
    view->addChild(row, 3, 77);
    EXPECT_EQ(row->getParent(), content);
    EXPECT_EQ(content->getChildByTag(77), row);
    EXPECT_EQ(view->getChildrenCount(), 1u);

    view->removeChild(row);
    EXPECT_EQ(row->getParent(), nullptr);
    view->addChild(Node::create());
    view->removeAllChildren();  // empties the container, which stays
    EXPECT_EQ(view->getContainer(), content);
    EXPECT_EQ(content->getChildrenCount(), 0u);

    view->removeChild(content);  // the container itself: forgotten, nothing dangles
    EXPECT_EQ(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContentOffset(), Vec2::ZERO);
    // These calls have no expectations of their own; they must simply run without a container.
    drag(100, 200, 10);
    view->setContentOffset(Vec2(0, -10), true);
    settle();
}

}  // namespace
