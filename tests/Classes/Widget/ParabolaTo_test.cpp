/*
 * Checks the arc's control points as plain numbers, then runs the finished action on a node for
 * its full second.
 */
#include "Widget/ParabolaTo.h"

#include <gtest/gtest.h>

#include "Classes/Widget/WidgetTestFixture.h"

TEST(ParabolaTo, ControlPointsAreLiftedByTheHeightAndBentByTheAngle)
{
    // The control points sit at a quarter and half of the horizontal span. At angle 0 their own x
    // is added to the height, 100 + 100 and 100 + 200; at 90 that part vanishes, leaving start
    // plus height, 20 + 80.
    engine::BezierConfig flat = ParabolaTo::makeConfig({0, 0}, {400, 0}, 100, 0);
    EXPECT_EQ(flat.controlPoint1, engine::Vec2(100, 200));
    EXPECT_EQ(flat.controlPoint2, engine::Vec2(200, 300));
    EXPECT_EQ(flat.endPosition, engine::Vec2(400, 0));

    engine::BezierConfig upright = ParabolaTo::makeConfig({50, 20}, {250, -40}, 80, 90);
    EXPECT_FLOAT_EQ(upright.controlPoint1.x, 100);
    EXPECT_FLOAT_EQ(upright.controlPoint2.x, 150);
    EXPECT_NEAR(upright.controlPoint1.y, 100, 0.01f);
    EXPECT_NEAR(upright.controlPoint2.y, 100, 0.01f);
}

class ParabolaToRun : public WidgetTest {};

TEST_F(ParabolaToRun, TheNodeEndsAtTheTargetWithEasedTiming)
{
    engine::Layer* layer = runSceneWithMainLayer();
    engine::Node* node = engine::Node::create();
    node->setPosition(0, 0);
    layer->addChild(node);
    engine::EaseInOut* move = ParabolaTo::create(1.0f, {0, 0}, {400, 0}, 100, 0);
    ASSERT_NE(move, nullptr);
    EXPECT_FLOAT_EQ(move->getRate(), 1.0f);
    node->runAction(move);
    // The first tick starts the action without advancing it, so the next two frames reach exactly
    // 0.5 s.
    stepFrames(1, 0.0f);
    stepFrames(2, 0.25f);
    EXPECT_GT(node->getPositionY(), 100) << "half way it rides the arc";
    stepFrames(2, 0.25f);
    EXPECT_EQ(node->getPosition(), engine::Vec2(400, 0));
}
