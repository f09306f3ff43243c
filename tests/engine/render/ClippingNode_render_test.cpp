/*
 * Draws coloured layers through clipping nodes into a 320 x 240 frame and reads single pixels back
 * to see where they came through. The first three tests share addClip(), whose picture stencil
 * covers x 120 to 200 and y 80 to 160, opaque up to x 160 and transparent beyond. Each sets its
 * clipping options before drawFrame(), then probes points well inside or outside those edges. The
 * last test nests two clips with plain layers as stencils instead.
 */
#include "engine/render/ClippingNode.h"

#include <gtest/gtest.h>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestImages.h"
#include "engine/render/Texture2D.h"
#include "support/TempDir.h"

using engine::ClippingNode;
using engine::Color4B;
using engine::LayerColor;
using engine::Sprite;
using rendertest::readPixel;
using rendertest::Rgba;

namespace {

// Black is what a pixel reads where nothing was drawn; the probes allow a difference of 2 from
// these colours.
const Rgba kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255}, kGreen{0, 255, 0, 255};

class ClippingNodeTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The search path has to be set before addClip() runs, because the stencil sprite is
        // created from the bare name half.png.
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        // A 4 x 4 stencil picture: opaque left half, fully transparent right half.
        auto px = rendertest::solid(4, 4, 255, 255, 255, 255);
        for (int y = 0; y < 4; ++y) {
            for (int x = 2; x < 4; ++x) rendertest::setPixel(px, 4, x, y, 0, 0, 0, 0);
        }
        ASSERT_TRUE(rendertest::writePng(m_dir.file("half.png"), px, 4, 4));
        m_scene = engine::Scene::create();
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        // The search path into this test's own folder goes away with the instance, so it does not
        // carry over to later tests.
        engine::FileUtils::destroyInstance();
    }

    // A clipping node over the whole frame whose stencil is the half-opaque picture, 80 x 80 at
    // (160, 120), with a full-frame red layer as its child.
    ClippingNode* addClip()
    {
        Sprite* stencil = Sprite::create("half.png");
        stencil->setPosition(160, 120);
        stencil->setScale(20);
        // Without smoothing, the step from opaque to transparent stays sharp at x 160 although
        // each picture pixel is drawn 20 pixels wide. Smoothing would spread the alpha around that
        // edge and blur what the threshold cuts.
        stencil->getTexture()->setAliasTexParameters();
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 320, 240));
        m_scene->addChild(clip);
        return clip;
    }

    testsupport::TempDir m_dir;
    engine::Scene* m_scene = nullptr;
};

}  // namespace

TEST_F(ClippingNodeTest, ChildrenShowOnlyWhereTheStencilDrew)
{
    addClip();
    drawFrame(m_scene);
    // At alpha threshold 1 the stencil's whole quad counts, transparent half included.
    EXPECT_PRED3(rendertest::near, readPixel(130, 120), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(190, 120), kRed, 2);
    // These probes lie 10 pixels left of the stencil quad, 10 pixels above it and far off in a
    // corner.
    EXPECT_PRED3(rendertest::near, readPixel(110, 120), kBlack, 2);
    EXPECT_PRED3(rendertest::near, readPixel(160, 170), kBlack, 2);
    EXPECT_PRED3(rendertest::near, readPixel(5, 5), kBlack, 2);
}

TEST_F(ClippingNodeTest, AlphaThresholdKeepsOnlyOpaqueStencilPixels)
{
    // The right half has alpha 0, below 0.5, so it no longer counts as stencil and x 190 turns
    // black.
    addClip()->setAlphaThreshold(0.5f);
    drawFrame(m_scene);
    EXPECT_PRED3(rendertest::near, readPixel(130, 120), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(190, 120), kBlack, 2);
}

TEST_F(ClippingNodeTest, InvertedClipShowsEverythingButTheStencilAndLaterNodesAreUnclipped)
{
    ClippingNode* clip = addClip();
    clip->setInverted(true);
    clip->setAlphaThreshold(0.5f);
    // The green square covers x 150 to 170 and y 110 to 130, so the probe at (155, 115) falls in
    // the hole. It would stay black if the clip still held for later siblings.
    auto* after = LayerColor::create(Color4B(0, 255, 0, 255), 20, 20);
    after->setPosition(150, 110);  // over the hole, after the clipping node
    m_scene->addChild(after);
    drawFrame(m_scene);
    EXPECT_PRED3(rendertest::near, readPixel(130, 150), kBlack, 2);  // the hole: the opaque half
    EXPECT_PRED3(rendertest::near, readPixel(190, 140), kRed, 2);    // transparent half shows the child
    EXPECT_PRED3(rendertest::near, readPixel(5, 5), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(155, 115), kGreen, 2);
    // The stencil test must be off again once the frame is done, or later drawing would be masked
    // too.
    EXPECT_FALSE(glIsEnabled(GL_STENCIL_TEST));
}

TEST_F(ClippingNodeTest, NestedClipsIntersectAndInvisibleClipsDrawNothing)
{
    ClippingNode* outer = ClippingNode::create(LayerColor::create(Color4B(255, 255, 255, 255), 160, 240));  // left half
    auto* innerStencil = LayerColor::create(Color4B(255, 255, 255, 255), 320, 120);  // bottom half
    ClippingNode* inner = ClippingNode::create(innerStencil);
    inner->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 320, 240));
    outer->addChild(inner);
    m_scene->addChild(outer);
    drawFrame(m_scene);
    // The stencils overlap only in the bottom left quarter, x below 160 and y below 120. Each
    // black probe lies inside one stencil and outside the other, so a clip that forgot its partner
    // would show red there.
    EXPECT_PRED3(rendertest::near, readPixel(80, 60), kRed, 2);     // in both
    EXPECT_PRED3(rendertest::near, readPixel(240, 60), kBlack, 2);  // outside the outer
    EXPECT_PRED3(rendertest::near, readPixel(80, 180), kBlack, 2);  // outside the inner

    outer->setVisible(false);
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(80, 60), kBlack, 2);
    // Zero batches means that neither the stencil nor the nested clip was submitted, which a black
    // pixel alone would not prove.
    EXPECT_EQ(engine::Renderer::getInstance()->getDrawnBatches(), 0);
}
