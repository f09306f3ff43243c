/*
 * Draws layers into an offscreen texture and checks the outcome twice: in the texture's own
 * pixels, and on screen where the node shows it. Visits between a begin and an end are recorded
 * for the texture, and the following drawFrame carries them out together with the scene, so the
 * texture is read only after that frame. Rows from readPixels start at the top, whereas readPixel
 * on the screen counts y from the bottom.
 */
#include "engine/render/RenderTexture.h"

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "support/LogCapture.h"

using engine::Color4B;
using engine::LayerColor;
using engine::RenderTexture;
using rendertest::readPixel;
using rendertest::Rgba;

class RenderTextureTest : public rendertest::RenderTest {};

TEST_F(RenderTextureTest, DrawsASubtreeIntoItsTextureAndShowsItUpright)
{
    RenderTexture* rt = RenderTexture::create(64, 32);
    ASSERT_NE(rt, nullptr);
    // Red fills the upper half of the 64 x 32 target and blue the lower left quarter, so the lower
    // right keeps the clear colour. With three colours placed unevenly, a flipped texture can't
    // pass.
    auto* top = LayerColor::create(Color4B(255, 0, 0, 255), 64, 16);
    top->setPosition(0, 16);
    auto* bottom = LayerColor::create(Color4B(0, 0, 255, 255), 32, 16);
    // The layers have no parent to hold them and have to last until the frame that draws them, so
    // the test keeps its own references and gives them up at the end.
    top->retain();
    bottom->retain();

    auto* scene = engine::Scene::create();
    rt->setPosition(160, 120);
    scene->addChild(rt);
    // The scene is started without a step, which leaves room to record the texture's drawing ahead
    // of the first frame.
    engine::Director::getInstance()->runWithScene(scene);
    // Drawn into the target before the scene, in this frame.
    rt->beginWithClear(0, 1, 0, 1);
    // The identity transform makes the layers' positions count from the target's own corner, not
    // from where its node sits in the scene.
    top->visit(engine::Renderer::getInstance(), engine::AffineTransform::IDENTITY, true);
    bottom->visit(engine::Renderer::getInstance(), engine::AffineTransform::IDENTITY, true);
    rt->end();
    drawFrame();

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(rt->readPixels(&px, &w, &h));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 32);
    auto at = [&](int x, int y) {  // y counted from the top
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_PRED3(rendertest::near, at(10, 5), (Rgba{255, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, at(10, 25), (Rgba{0, 0, 255, 255}), 2);
    EXPECT_PRED3(rendertest::near, at(50, 25), (Rgba{0, 255, 0, 255}), 2);  // the clear colour

    // On screen the texture's top is up: red above, at the node's place.
    EXPECT_PRED3(rendertest::near, readPixel(140, 130), (Rgba{255, 0, 0, 255}), 2);
    // The 64 x 32 node is centred at (160, 120) and so covers 128..192 by 104..136. This point is
    // in its lower left quarter, the next in its lower right, and x = 200 is outside.
    EXPECT_PRED3(rendertest::near, readPixel(140, 110), (Rgba{0, 0, 255, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(180, 110), (Rgba{0, 255, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(200, 120), (Rgba{0, 0, 0, 255}), 2);
    // The frame's own viewport and projection came back after the target.
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    // Element 2 is the viewport width. Had the target's 64 stayed in force, everything drawn after
    // it would be squeezed.
    EXPECT_EQ(vp[2], rendertest::kFrameWidth);

    // Contents stay until cleared.
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(140, 130), (Rgba{255, 0, 0, 255}), 2);
    // Clearing to zero alpha leaves the node on screen but see-through, so the frame's black
    // background appears.
    rt->clear(0, 0, 0, 0);
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(140, 130), (Rgba{0, 0, 0, 255}), 2);
    top->release();
    bottom->release();
}

TEST_F(RenderTextureTest, SixteenBitTargetsWithStencilWorkAndBadSizesFail)
{
    // The target isn't part of a scene here, so the RefPtr is what keeps it alive over the frame.
    engine::RefPtr<RenderTexture> rt = RenderTexture::create(32, 32, engine::Texture2D::PixelFormat::RGBA4444, true);
    ASSERT_TRUE(rt);
    rt->clear(1, 1, 1, 1);
    drawFrame(engine::Scene::create());
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(rt->readPixels(&px, &w, &h));
    // Four bits per channel still hold full intensity exactly: 15 of 15 comes back as 255, which
    // is why no tolerance is needed.
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[3], 255);

    testsupport::LogCapture log;
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
    EXPECT_EQ(log.count("RenderTexture: bad size 0 x 10"), 1);
}

TEST_F(RenderTextureTest, ATargetBegunTwiceInAFrameKeepsBothDrawingsAndTheScreenItsOwn)
{
    engine::RefPtr<RenderTexture> rt = RenderTexture::create(64, 32);
    ASSERT_TRUE(rt);
    engine::RefPtr<LayerColor> left = LayerColor::create(Color4B(255, 0, 0, 255), 32, 32);
    engine::RefPtr<LayerColor> right = LayerColor::create(Color4B(0, 0, 255, 255), 32, 32);
    right->setPosition(32, 0);
    auto* scene = engine::Scene::create();
    // The scene gets a layer of its own to show that its drawing isn't caught by either pass.
    scene->addChild(LayerColor::create(Color4B(255, 255, 0, 255), 40, 40));
    rt->setPosition(160, 120);
    scene->addChild(rt.get());
    engine::Director::getInstance()->runWithScene(scene);
    engine::Renderer* renderer = engine::Renderer::getInstance();
    rt->beginWithClear(0, 1, 0, 1);
    left->visit(renderer, engine::AffineTransform::IDENTITY, true);
    rt->end();
    // The second pass begins without clearing. Both passes are recorded before a single frame, so
    // the red half from the first has to survive while the blue half is added beside it.
    rt->begin();
    right->visit(renderer, engine::AffineTransform::IDENTITY, true);
    rt->end();
    drawFrame();

    std::vector<uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(rt->readPixels(&px, &w, &h));
    auto at = [&](int x, int y) {
        const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    };
    EXPECT_PRED3(rendertest::near, at(10, 16), (Rgba{255, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, at(50, 16), (Rgba{0, 0, 255, 255}), 2);
    // The scene's own layer went to the screen, not into the texture.
    EXPECT_PRED3(rendertest::near, readPixel(20, 20), (Rgba{255, 255, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(140, 120), (Rgba{255, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(180, 120), (Rgba{0, 0, 255, 255}), 2);
}
