// The tutorial mask drawn: the darkened screen with its hole, the corner marks and the bubble
// beside the target, with pictures made at test time.
#include "Widget/DialogGuideLayer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "Widget/GuideTip.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/TestImages.h"
#include "support/TempDir.h"

namespace {

using engine::Size;
using engine::Vec2;
using rendertest::readPixel;
using rendertest::Rgba;

// The target: bottom-left (100, 80), 60 x 40; centre (130, 100).
const Vec2 kCorner(100, 80);
// With the corner above, the target spans x 100..160 and y 80..120, the edges from which the
// bubble distances are measured.
const Size kSize(60, 40);
// Also the height of the arrow picture written in SetUp, so the expected bubble positions follow
// the picture.
constexpr float kArrowHeight = 14;

// Draws the mask with plain one-coloured pictures and reads pixels back. Each picture has its own
// colour (white, red, green, blue), so a pixel tells which of them was drawn there.
class DialogGuideLayerRenderTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        std::filesystem::create_directories(m_dir.file("comm"));
        // The pictures must exist before a mask is created. A failed assertion in SetUp keeps the
        // test body from running.
        ASSERT_TRUE(rendertest::writePng(m_dir.file("comm/guidetm.png"), rendertest::solid(20, 20, 255, 255, 255, 255),
                                         20, 20));
        ASSERT_TRUE(rendertest::writePng(m_dir.file("comm/guide.png"), rendertest::solid(6, 6, 255, 0, 0, 255), 6, 6));
        ASSERT_TRUE(rendertest::writePng(m_dir.file("comm/guidept.png"),
                                         rendertest::solid(20, static_cast<int>(kArrowHeight), 0, 255, 0, 255), 20,
                                         static_cast<int>(kArrowHeight)));
        ASSERT_TRUE(
            rendertest::writePng(m_dir.file("comm/guidebg.png"), rendertest::solid(87, 87, 0, 0, 255, 255), 87, 87));
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        // Drops the search path set in SetUp, which would otherwise carry over into later tests
        // through the singleton.
        engine::FileUtils::destroyInstance();
    }

    // A white screen under a mask over the target.
    DialogGuideLayer* showMask()
    {
        scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(255, 255, 255, 255)));
        DialogGuideLayer* mask = DialogGuideLayer::create(kCorner, kSize, nullptr, nullptr);
        scene->addChild(mask);
        return mask;
    }
    // Returns the first bubble among the mask's direct children, or null when there is none.
    static GuideTip* tipOf(engine::Node* mask)
    {
        for (engine::Node* child : mask->getChildren()) {
            if (auto* tip = dynamic_cast<GuideTip*>(child)) return tip;
        }
        return nullptr;
    }

    testsupport::TempDir m_dir;
    engine::Scene* scene = nullptr;
};

TEST_F(DialogGuideLayerRenderTest, ScreenIsDarkenedExceptAHoleSevenPointsLargerThanTheTarget)
{
    DialogGuideLayer* mask = showMask();
    ASSERT_NE(mask, nullptr);
    drawFrame(scene);
    const Rgba white{255, 255, 255, 255};
    // Each channel becomes 255 x (1 - 170 / 255) = 85.
    const Rgba shaded{85, 85, 85, 255};  // white under black at 170 / 255
    EXPECT_TRUE(rendertest::near(readPixel(130, 100), white)) << readPixel(130, 100);
    EXPECT_TRUE(rendertest::near(readPixel(20, 20), shaded)) << readPixel(20, 20);
    EXPECT_TRUE(rendertest::near(readPixel(300, 220), shaded));
    // The hole: 67 x 47 about the centre, x 96.5..163.5 and y 76.5..123.5.
    EXPECT_TRUE(rendertest::near(readPixel(98, 100), white)) << readPixel(98, 100);
    // The pixel pairs straddle the hole's edges with about two points to spare: 98 and 94 around
    // the left edge at 96.5, 162 and 166 around the right one at 163.5, 78 and 74 around the lower
    // one at 76.5. Blending on the edge itself thus cannot upset the result.
    EXPECT_TRUE(rendertest::near(readPixel(94, 100), shaded)) << readPixel(94, 100);
    EXPECT_TRUE(rendertest::near(readPixel(162, 100), white));
    EXPECT_TRUE(rendertest::near(readPixel(166, 100), shaded));
    EXPECT_TRUE(rendertest::near(readPixel(130, 78), white));
    EXPECT_TRUE(rendertest::near(readPixel(130, 74), shaded));
    // A corner mark 10 points in from the target's top-left corner.
    EXPECT_TRUE(rendertest::near(readPixel(110, 110), Rgba{255, 0, 0, 255})) << readPixel(110, 110);
}

TEST_F(DialogGuideLayerRenderTest, BubbleStandsOnTheNamedSideWithItsArrowTowardTheTarget)
{
    struct Case {
        Vec2 side;
        float rotation;
    };
    // The sign of a component picks the side and its size adds to the distance: 1 gives a gap of 1
    // plus the arrow's height, -30 a gap of 30 plus the arrow's height. A new scene and mask are
    // built for each case.
    for (const Case& c : {Case{Vec2(1, 0), 90}, Case{Vec2(-30, 0), -90}, Case{Vec2(0, 1), 0}, Case{Vec2(0, -1), 180}}) {
        SCOPED_TRACE(testing::Message() << "side (" << c.side.x << ", " << c.side.y << ")");
        DialogGuideLayer* mask = showMask();
        mask->addTip("Tap here", c.side);
        GuideTip* tip = tipOf(mask);
        ASSERT_NE(tip, nullptr);
        // This box is in the mask's space and the arrow's middle below in world space; comparing
        // them relies on the mask lying unscaled at the origin.
        engine::Rect box = tip->getBoundingBox();
        const float a = kArrowHeight;
        // The arrow sticks out of the bubble toward the target: its middle lies a / 2 - 11
        // points outside the bubble's edge on the target's side.
        engine::Vec2 arrow = tip->getArrow()->convertToWorldSpaceAR(Vec2::ZERO);
        if (c.side.x > 0) {
            // Gives 175. The arrow's middle is then at 175 + 11 - 7 = 179, and with 14 points of
            // length its tip reaches 172, 3 points outside the bubble.
            EXPECT_FLOAT_EQ(box.getMinX(), 160 + 1 + a);
            EXPECT_FLOAT_EQ(box.getMidY(), 100);
            EXPECT_FLOAT_EQ(arrow.x, box.getMinX() + 11 - a / 2);
        } else if (c.side.x < 0) {
            // Gives 56, with the arrow's middle at 52 and its tip at 59.
            EXPECT_FLOAT_EQ(box.getMaxX(), 100 - 30 - a) << "30 points further away";
            EXPECT_FLOAT_EQ(box.getMidY(), 100);
            EXPECT_FLOAT_EQ(arrow.x, box.getMaxX() - 11 + a / 2);
        } else if (c.side.y > 0) {
            // Gives 135, with the arrow's middle at y 139 and its tip at 132.
            EXPECT_FLOAT_EQ(box.getMinY(), 120 + 1 + a);
            EXPECT_FLOAT_EQ(box.getMidX(), 130);
            EXPECT_FLOAT_EQ(arrow.y, box.getMinY() + 11 - a / 2);
        } else {
            // Gives 65, with the arrow's middle at y 61 and its tip at 68.
            EXPECT_FLOAT_EQ(box.getMaxY(), 80 - 1 - a);
            EXPECT_FLOAT_EQ(box.getMidX(), 130);
            EXPECT_FLOAT_EQ(arrow.y, box.getMaxY() - 11 + a / 2);
        }
        EXPECT_FLOAT_EQ(tip->getArrow()->getRotation(), c.rotation);
        // Relies on the background being the bubble's first child.
        EXPECT_EQ(tip->getContentSize(), tip->getChildren().front()->getContentSize()) << "the background's size";
        drawFrame(scene);
        // Green appears only in the arrow picture, so this pixel would be another colour if the
        // cover or the bubble's background lay on top.
        EXPECT_TRUE(
            rendertest::near(readPixel(static_cast<int>(arrow.x), static_cast<int>(arrow.y)), Rgba{0, 255, 0, 255}))
            << "the arrow is drawn over the cover";
    }
}

}  // namespace
