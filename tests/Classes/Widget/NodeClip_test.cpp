#include "Widget/NodeClip.h"

#include <gtest/gtest.h>

#include "WidgetTestFixture.h"

namespace {

struct ScissorCase {
    const char* name;
    engine::Size frame;
    engine::Size design;  // 0 x 0: no design resolution (one pixel per point)
    int x, y, width, height;
};

class NodeClipTest : public WidgetTest, public ::testing::WithParamInterface<ScissorCase> {};

// A clip at (10.3, 20.6) of 50.5 x 30.3 points, scaled 3 itself, inside a parent at (100, 50)
// scaled 2: its world origin is (120.6, 91.2); only the view's scale and offset change the size.
TEST_P(NodeClipTest, BoxIsTheUnscaledContentAtTheWorldOriginInFramePixels)
{
    const ScissorCase& c = GetParam();
    director()->setFrameSize(c.frame);
    if (c.design.width > 0)
        director()->setDesignResolutionSize(c.design.width, c.design.height, engine::ResolutionPolicy::ShowAll);

    engine::Node* parent = engine::Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    NodeClip* clip = NodeClip::create();
    ASSERT_NE(clip, nullptr);
    clip->setPosition(10.3f, 20.6f);
    clip->setContentSize(engine::Size(50.5f, 30.3f));
    clip->setScale(3);
    parent->addChild(clip);

    NodeClip::ScissorBox box = clip->getScissorBox();
    EXPECT_EQ(box.x, c.x);
    EXPECT_EQ(box.y, c.y);
    EXPECT_EQ(box.width, c.width);
    EXPECT_EQ(box.height, c.height);
}

INSTANTIATE_TEST_SUITE_P(Views, NodeClipTest,
                         ::testing::Values(
                             // 120.6 -> 120, 91.2 -> 91, 50.5 -> 50, 30.3 -> 30
                             ScissorCase{"OnePixelPerPoint", {960, 640}, {}, 120, 91, 50, 30},
                             // scale min(1600 / 800, 600 / 400) = 1.5, a 1200-pixel viewport 200 pixels in:
                             // 1.5 * 120.6 + 200 = 380.9, 1.5 * 91.2 = 136.8, 1.5 * 50.5 = 75.75, 1.5 * 30.3 = 45.45
                             ScissorCase{"WideFrameOffsetInX", {1600, 600}, {800, 400}, 380, 136, 75, 45},
                             // scale 0.5, a 200-pixel viewport 100 pixels up: 60.3, 45.6 + 100, 25.25, 15.15
                             ScissorCase{"TallFrameOffsetInY", {400, 400}, {800, 400}, 60, 145, 25, 15}),
                         [](const ::testing::TestParamInfo<ScissorCase>& info) { return info.param.name; });

}  // namespace
