// The clip node's scissor box on a real GL context, read back as pixels.
#include "Widget/NodeClip.h"

#include <gtest/gtest.h>

#include "engine/nodes/LayerColor.h"
#include "engine/render/RenderTestView.h"

namespace {

using rendertest::readPixel;
using rendertest::Rgba;

const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kBlue{0, 0, 255, 255};

// Hidden, zero-size and nested clips are judged by the pixels left on the frame, and the hidden
// one by GL's scissor state as well.
class NodeClipRenderTest : public rendertest::RenderTest {
protected:
    // A clip of `size` at `pos` holding a red layer that overhangs it by 50 points on every side.
    NodeClip* addClip(engine::Node* parent, engine::Vec2 pos, engine::Size size, const engine::Color4B& fill)
    {
        NodeClip* clip = NodeClip::create();
        clip->setPosition(pos);
        clip->setContentSize(size);
        engine::LayerColor* paint = engine::LayerColor::create(fill, size.width + 100, size.height + 100);
        // Starts 50 points left of and below the clip and is 100 points larger both ways, so paint
        // shows past all four edges when the box is missing or too large.
        paint->setPosition(-50, -50);
        clip->addChild(paint);
        parent->addChild(clip);
        return clip;
    }
};

TEST_F(NodeClipRenderTest, ChildrenAreCutAtTheClipRectangle)
{
    engine::Scene* scene = engine::Scene::create();
    NodeClip* clip = addClip(scene, engine::Vec2(50, 50), engine::Size(100, 60), engine::Color4B(255, 0, 0, 255));
    engine::LayerColor* away = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 40, 40);
    away->setPosition(200, 100);  // wholly right of the clip
    clip->addChild(away);
    drawFrame(scene);

    // The box covers columns 50..149 and rows 50..109. The first two reads are corner pixels
    // inside it, the next three lie one pixel outside.
    EXPECT_TRUE(rendertest::near(readPixel(50, 50), kRed));
    EXPECT_TRUE(rendertest::near(readPixel(149, 109), kRed));
    EXPECT_TRUE(rendertest::near(readPixel(49, 80), kBlack));
    EXPECT_TRUE(rendertest::near(readPixel(150, 80), kBlack));
    EXPECT_TRUE(rendertest::near(readPixel(100, 110), kBlack));
    EXPECT_TRUE(rendertest::near(readPixel(260, 160), kBlack)) << "a child outside the clip is not seen";
    EXPECT_FALSE(glIsEnabled(GL_SCISSOR_TEST)) << "the test is off after the children";
}

TEST_F(NodeClipRenderTest, ViewScaleAndOffsetMapTheBoxToFramePixels)
{
    // 320 x 240 pixels showing a 320 x 120 design: scale 1, the picture 60 pixels up.
    engine::Director::getInstance()->setDesignResolutionSize(320, 120, engine::ResolutionPolicy::ShowAll);
    engine::Scene* scene = engine::Scene::create();
    addClip(scene, engine::Vec2(10, 10), engine::Size(20, 20), engine::Color4B(255, 0, 0, 255));
    drawFrame(scene);
    // Design rows 10..30 become pixel rows 70..90, while the columns stay at 10..30. If the offset
    // were dropped, the box would end at row 30 and pixel 75 would be black.
    EXPECT_TRUE(rendertest::near(readPixel(15, 75), kRed));
    EXPECT_TRUE(rendertest::near(readPixel(15, 65), kBlack)) << "y 10 of the design lies at pixel 70";
    EXPECT_TRUE(rendertest::near(readPixel(15, 91), kBlack));

    // 160 x 120 design: two pixels per point.
    engine::Director::getInstance()->setDesignResolutionSize(160, 120, engine::ResolutionPolicy::ShowAll);
    // The same scene is drawn again, so the box must follow the view as it is at drawing time.
    // This design fills the frame with no offset: 10..30 becomes 20..60 on both axes.
    drawFrame(scene);
    EXPECT_TRUE(rendertest::near(readPixel(21, 21), kRed));
    EXPECT_TRUE(rendertest::near(readPixel(59, 59), kRed));
    EXPECT_TRUE(rendertest::near(readPixel(19, 30), kBlack));
    EXPECT_TRUE(rendertest::near(readPixel(61, 30), kBlack));
}

TEST_F(NodeClipRenderTest, InvisibleClipIssuesNoCommands)
{
    engine::Scene* scene = engine::Scene::create();
    NodeClip* clip = addClip(scene, engine::Vec2(50, 50), engine::Size(100, 60), engine::Color4B(255, 0, 0, 255));
    clip->setVisible(false);
    drawFrame(scene);  // on stage
    // A marker box: GL keeps it until the next glScissor call, so finding it after the frame shows
    // that the hidden clip left it alone.
    glScissor(1, 2, 3, 4);
    drawFrame(scene);

    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 1) << "no command set a box";
    EXPECT_EQ(box[3], 4);
    EXPECT_EQ(engine::Renderer::getInstance()->getDrawnQuads(), 0);
    EXPECT_TRUE(rendertest::near(readPixel(100, 80), kBlack));

    clip->setVisible(true);
    drawFrame(scene);
    glGetIntegerv(GL_SCISSOR_BOX, box);
    EXPECT_EQ(box[0], 50);
    EXPECT_EQ(box[1], 50);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 60);
    EXPECT_TRUE(rendertest::near(readPixel(100, 80), kRed));
}

TEST_F(NodeClipRenderTest, ZeroSizeClipsEverythingAway)
{
    engine::Scene* scene = engine::Scene::create();
    addClip(scene, engine::Vec2(50, 50), engine::Size(0, 0), engine::Color4B(255, 0, 0, 255));
    drawFrame(scene);
    // The layer is still 100 x 100 and spans 0..100 on both axes, so both pixels lie under paint
    // and would be red if an empty size meant no clipping.
    EXPECT_TRUE(rendertest::near(readPixel(50, 50), kBlack));
    EXPECT_TRUE(rendertest::near(readPixel(20, 20), kBlack));
}

TEST_F(NodeClipRenderTest, InnerClipEndsClippingForTheOuterClipsLaterChildren)
{
    engine::Scene* scene = engine::Scene::create();
    NodeClip* outer = NodeClip::create();
    outer->setContentSize(engine::Size(100, 100));
    scene->addChild(outer);
    // The inner layer spans -40..80, so pixel (40, 40) is under red paint and inside the outer
    // box; the inner box of 10..30 keeps it black.
    addClip(outer, engine::Vec2(10, 10), engine::Size(20, 20), engine::Color4B(255, 0, 0, 255));
    engine::LayerColor* later = engine::LayerColor::create(engine::Color4B(0, 0, 255, 255), 300, 40);
    later->setPosition(0, 150);
    // Order 1 draws this layer after the inner clip. It covers 0..300 by 150..190, wholly above
    // the outer box, so blue at (250, 170) shows that the outer box is not put back.
    outer->addChild(later, 1);
    drawFrame(scene);
    EXPECT_TRUE(rendertest::near(readPixel(20, 20), kRed));
    EXPECT_TRUE(rendertest::near(readPixel(40, 40), kBlack)) << "the inner box, not the outer, held";
    EXPECT_TRUE(rendertest::near(readPixel(250, 170), kBlue)) << "drawn unclipped";
}

}  // namespace
