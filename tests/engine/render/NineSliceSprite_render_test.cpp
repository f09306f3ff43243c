/*
 * Stretches a 6 x 6 picture whose corner, frame and centre differ in colour, so a single pixel
 * read tells which slice was drawn there. The pictures are written as PNG files to a temporary
 * folder and found through the file search path, then drawn into the offscreen frame. Picture rows
 * count from the top while screen y counts from the bottom, so the picture's first rows are looked
 * for at the highest y.
 */
#include "engine/render/NineSliceSprite.h"

#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TestImages.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::NineSliceSprite;
using engine::Rect;
using engine::Size;
using rendertest::readPixel;
using rendertest::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

// A 6 x 6 picture: a 2-pixel red frame (blue at the top-left corner) around a green 2 x 2 centre.
std::vector<unsigned char> framePicture()
{
    auto px = rendertest::solid(6, 6, 255, 0, 0, 255);
    for (int y = 2; y < 4; ++y) {
        for (int x = 2; x < 4; ++x) rendertest::setPixel(px, 6, x, y, 0, 255, 0, 255);
    }
    // Only one corner is blue. The rest of the picture looks the same after a quarter turn, so
    // this corner is what reveals a wrong rotation or flip.
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) rendertest::setPixel(px, 6, x, y, 0, 0, 255, 255);
    }
    return px;
}

class NineSliceSpriteTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The tests name their pictures without a folder, so the temporary folder has to be the
        // search path before anything is loaded.
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        // A failed assertion in SetUp makes the framework skip the test body, so no test runs
        // without its picture.
        ASSERT_TRUE(rendertest::writePng(m_dir.file("frame.png"), framePicture(), 6, 6));
        m_scene = engine::Scene::create();
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        // The file finder is dropped so that the next test doesn't search this test's folder.
        engine::FileUtils::destroyInstance();
    }

    testsupport::TempDir m_dir;
    engine::Scene* m_scene = nullptr;
};

}  // namespace

TEST_F(NineSliceSpriteTest, CornersKeepTheirSizeWhileTheCentreStretches)
{
    // The empty second rectangle stands for the whole picture, as the 6 x 6 original size
    // confirms. The third marks the centre slice: it starts at 2 and is 2 wide, which leaves 6 - 2
    // - 2 = 2 for the far cap.
    NineSliceSprite* s = NineSliceSprite::create("frame.png", Rect(), Rect(2, 2, 2, 2));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getOriginalSize(), Size(6, 6));
    // The texture is in the cache under its file name only once the sprite has been created. The
    // reads close to slice borders allow a difference of 2, too little for colours blended between
    // neighbouring texels.
    engine::TextureCache::getInstance()->getTextureForKey("frame.png")->setAliasTexParameters();
    // The caps keep 2 points on each side, so the 2 x 2 centre is stretched to 196 x 96.
    s->setPreferredSize(Size(200, 100));
    s->setAnchorPoint(engine::Vec2(0, 0));
    s->setPosition(60, 70);  // spans 60..260 x 70..170
    m_scene->addChild(s);
    drawFrame(m_scene);
    EXPECT_EQ(s->getContentSize(), Size(200, 100));
    EXPECT_PRED3(rendertest::near, readPixel(61, 168), kBlue, 2);    // top-left cap, 2 x 2 points
    EXPECT_PRED3(rendertest::near, readPixel(63, 168), kRed, 2);     // top edge right after it
    EXPECT_PRED3(rendertest::near, readPixel(160, 169), kRed, 2);    // top edge stretched
    EXPECT_PRED3(rendertest::near, readPixel(160, 120), kGreen, 2);  // centre stretched
    // Three points in from the left edge is already past the 2-point cap, so this is the centre.
    EXPECT_PRED3(rendertest::near, readPixel(63, 120), kGreen, 2);
    EXPECT_PRED3(rendertest::near, readPixel(61, 120), kRed, 2);  // left edge 2 wide
    EXPECT_PRED3(rendertest::near, readPixel(259, 71), kRed, 2);  // bottom-right cap
    EXPECT_PRED3(rendertest::near, readPixel(262, 120), kBlack, 2);
    // All the slices come from one texture and go out in a single draw call.
    EXPECT_EQ(engine::Renderer::getInstance()->getDrawnBatches(), 1);
}

TEST_F(NineSliceSpriteTest, RotatedFramesAndSmallSizesStillMapCorners)
{
    // The same picture stored turned clockwise: picture (x, y) lands at (5 - y, x).
    auto src = framePicture();
    auto turned = rendertest::solid(6, 6, 0, 0, 0, 255);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Four bytes per pixel, in rows of six. The blue corner pixel (0, 0) goes to (5, 0),
            // the top right of the stored picture.
            const unsigned char* p = &src[(static_cast<size_t>(y) * 6 + x) * 4];
            rendertest::setPixel(turned, 6, 5 - y, x, p[0], p[1], p[2], p[3]);
        }
    }
    ASSERT_TRUE(rendertest::writePng(m_dir.file("turned.png"), turned, 6, 6));
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage("turned.png");
    tex->setAliasTexParameters();
    auto* frame = engine::SpriteFrame::createWithTexture(tex, Rect(0, 0, 6, 6), true, engine::Vec2(), Size(6, 6));
    NineSliceSprite* s = NineSliceSprite::createWithSpriteFrame(frame, Rect(2, 2, 2, 2));
    s->setPreferredSize(Size(100, 100));
    s->setAnchorPoint(engine::Vec2(0, 0));
    s->setPosition(10, 10);
    m_scene->addChild(s);

    // This sprite is not added to the scene; only its computed quads are examined.
    NineSliceSprite* tiny = NineSliceSprite::create("frame.png", Rect(), Rect(2, 2, 2, 2));
    tiny->setPreferredSize(Size(2, 2));  // smaller than both caps: they shrink, no centre
    const engine::V3F_C4B_T2F_Quad* q = tiny->getQuads();
    // The two caps need 2 + 2 = 4 points but have 2, so each is halved to 1. The middle quad's
    // left and right edges then meet, giving it zero width.
    EXPECT_FLOAT_EQ(q[0].tr.x, 1);
    EXPECT_FLOAT_EQ(q[4].tr.x - q[4].tl.x, 0);
    drawFrame(m_scene);
    // The sprite spans 10..110, so this is its top-left cap. Blue here shows that the stored turn
    // was undone.
    EXPECT_PRED3(rendertest::near, readPixel(11, 108), kBlue, 2);
    EXPECT_PRED3(rendertest::near, readPixel(60, 108), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(60, 60), kGreen, 2);
}

TEST_F(NineSliceSpriteTest, MissingPicturesGiveAnEmptyNode)
{
    testsupport::LogCapture log;
    NineSliceSprite* s = NineSliceSprite::createWithSpriteFrameName("nothing.png", Rect(1, 1, 1, 1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(log.count("no sprite frame named nothing.png"), 1);
    NineSliceSprite* f = NineSliceSprite::create("nothing.png");
    ASSERT_NE(f, nullptr);
    // Both factories return a usable node when the picture can't be found; it has no size and adds
    // no draw call.
    EXPECT_EQ(f->getContentSize(), Size(0, 0));
    m_scene->addChild(s);
    m_scene->addChild(f);
    drawFrame(m_scene);
    EXPECT_EQ(engine::Renderer::getInstance()->getDrawnBatches(), 0);
}
