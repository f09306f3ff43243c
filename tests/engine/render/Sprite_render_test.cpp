/*
 * Draws sprites made from a 4 x 4 picture of four coloured quadrants and reads pixels back from
 * the frame to check what they show. The fixture writes the picture and creates an empty scene. A
 * test adds sprites to the scene, draws it, then changes a sprite and draws again where needed.
 * Sizes and offsets are checked on the sprite itself, and missing pictures by their log lines and
 * by the number of draw calls.
 */
#include "engine/render/Sprite.h"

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

using engine::Rect;
using engine::Sprite;
using engine::Vec2;
using rendertest::readPixel;
using rendertest::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255},
    kBlack{0, 0, 0, 255};

// Pictures are found by bare name because the search path is the test's own folder, which also
// lets a test write further pictures there.
class SpriteTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        // 4 x 4 in quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
        auto px = rendertest::solid(4, 4, 0, 0, 0, 255);
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                bool top = y < 2, left = x < 2;
                if (top && left) rendertest::setPixel(px, 4, x, y, 255, 0, 0, 255);
                if (top && !left) rendertest::setPixel(px, 4, x, y, 0, 255, 0, 255);
                if (!top && left) rendertest::setPixel(px, 4, x, y, 0, 0, 255, 255);
                if (!top && !left) rendertest::setPixel(px, 4, x, y, 255, 255, 255, 255);
            }
        }
        ASSERT_TRUE(rendertest::writePng(m_dir.file("quad.png"), px, 4, 4));
        m_scene = engine::Scene::create();
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // A sprite of the quadrant picture, 80 x 80 points, centred at (160, 120).
    Sprite* addBigSprite()
    {
        Sprite* s = Sprite::create("quad.png");
        s->setPosition(160, 120);
        s->setScale(20);
        // One texel becomes 20 x 20 points. Nearest sampling keeps its edges hard, so a probe
        // reads one quadrant's colour.
        s->getTexture()->setAliasTexParameters();
        m_scene->addChild(s);
        return s;
    }

    testsupport::TempDir m_dir;
    engine::Scene* m_scene = nullptr;
};

}  // namespace

TEST_F(SpriteTest, DrawsItsPictureUprightAtItsPosition)
{
    Sprite* s = addBigSprite();
    EXPECT_EQ(s->getContentSize(), engine::Size(4, 4));
    drawFrame(m_scene);
    // The sprite covers x 120 to 200 and y 80 to 160, and y counts from the bottom. Point
    // (130,150) is 10 in from the left and top edges, the middle of the corner texel.
    EXPECT_PRED3(rendertest::near, readPixel(130, 150), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(190, 150), kGreen, 2);
    EXPECT_PRED3(rendertest::near, readPixel(130, 90), kBlue, 2);
    EXPECT_PRED3(rendertest::near, readPixel(190, 90), kWhite, 2);
    EXPECT_PRED3(rendertest::near, readPixel(110, 120), kBlack, 2);  // just left of the sprite
    EXPECT_PRED3(rendertest::near, readPixel(160, 165), kBlack, 2);  // just above
}

TEST_F(SpriteTest, FlipsColourAndOpacityChangeWhatIsDrawn)
{
    Sprite* s = addBigSprite();
    s->setFlippedX(true);
    drawFrame(m_scene);
    EXPECT_PRED3(rendertest::near, readPixel(130, 150), kGreen, 2);
    EXPECT_PRED3(rendertest::near, readPixel(190, 90), kBlue, 2);

    // Undone first, so the next picture shows the vertical flip alone: blue moves from bottom left
    // to top left.
    s->setFlippedX(false);
    s->setFlippedY(true);
    // Without an argument the scene passed to the earlier call is drawn again, with the sprite's
    // new settings.
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(130, 150), kBlue, 2);

    s->setFlippedY(false);
    // Tinting multiplies channel by channel, so white keeps only its red and green has nothing
    // left.
    s->setColor(engine::Color3B(255, 0, 0));
    s->setOpacity(128);
    drawFrame();
    // White tinted red at half opacity over black.
    EXPECT_PRED3(rendertest::near, readPixel(190, 90), (Rgba{128, 0, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, readPixel(190, 150), kBlack, 2);  // green tinted red is black
}

TEST_F(SpriteTest, TextureRectsAndRotatedFramesShowTheirPart)
{
    // Rects count from the top left of the picture: columns 2 and 3, rows 0 and 1.
    Sprite* part = Sprite::create("quad.png", Rect(2, 0, 2, 2));  // the green quadrant
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->getContentSize(), engine::Size(2, 2));
    part->setPosition(60, 60);
    part->setScale(20);
    m_scene->addChild(part);

    // A 2 x 4 picture (top red, bottom blue) stored turned clockwise as 4 x 2: red right, blue left.
    auto px = rendertest::solid(4, 2, 0, 0, 255, 255);
    for (int y = 0; y < 2; ++y) {
        for (int x = 2; x < 4; ++x) rendertest::setPixel(px, 4, x, y, 255, 0, 0, 255);
    }
    ASSERT_TRUE(rendertest::writePng(m_dir.file("rot.png"), px, 4, 2));
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage("rot.png");
    tex->setAliasTexParameters();
    // The rect gives the upright size, 2 x 4, while the file is 4 x 2. It fits only because the
    // last argument marks the frame as turned, which swaps its sides in the sheet.
    Sprite* rotated = Sprite::createWithTexture(tex, Rect(0, 0, 2, 4), true);
    EXPECT_EQ(rotated->getContentSize(), engine::Size(2, 4));
    rotated->setPosition(240, 120);
    rotated->setScale(20);  // 40 x 80
    m_scene->addChild(rotated);
    drawFrame(m_scene);

    // The middle of the part, where the surrounding texels are all green, so the probe holds even
    // though this texture keeps its default filtering.
    EXPECT_PRED3(rendertest::near, readPixel(60, 60), kGreen, 2);
    EXPECT_PRED3(rendertest::near, readPixel(240, 150), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(240, 90), kBlue, 2);
    // The turned sprite covers x 220 to 260. Drawn unturned it would be 80 wide and reach 280,
    // covering this point.
    EXPECT_PRED3(rendertest::near, readPixel(270, 120), kBlack, 2);  // only 40 wide
}

TEST_F(SpriteTest, TrimmedFramesSitAtTheirOffsetInTheUntrimmedBox)
{
    engine::Texture2D* tex = engine::TextureCache::getInstance()->addImage("quad.png");
    // The red quadrant, trimmed from an 8 x 8 picture, its centre 2 right and 1 up of the picture's.
    auto* frame = engine::SpriteFrame::createWithTexture(tex, Rect(0, 0, 2, 2), false, Vec2(2, 1), engine::Size(8, 8));
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    EXPECT_EQ(s->getContentSize(), engine::Size(8, 8));
    // The offset is the trimmed part's lower left corner in the box: (8 - 2) / 2 + 2 = 5 across
    // and (8 - 2) / 2 + 1 = 4 up.
    EXPECT_EQ(s->getOffsetPosition(), Vec2(5, 4));
    EXPECT_TRUE(s->isFrameDisplayed(frame));
    s->setFlippedX(true);
    // Flipping mirrors the trim offset as well: 3 - 2 = 1 across, with the height unchanged.
    EXPECT_EQ(s->getOffsetPosition(), Vec2(1, 4));
}

TEST_F(SpriteTest, MissingPicturesGiveEmptySpritesAndALogLine)
{
    testsupport::LogCapture log;
    Sprite* missing = Sprite::create("nothing/here.png");
    // A missing file still yields a usable sprite, so callers can position it and add it to a
    // scene without a null check.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(missing->getTexture(), nullptr);
    EXPECT_EQ(log.count("nothing/here.png"), 1);
    Sprite* noFrame = Sprite::createWithSpriteFrameName("nosuchframe.png");
    ASSERT_NE(noFrame, nullptr);
    EXPECT_EQ(log.count("no sprite frame named nosuchframe.png"), 1);
    Sprite* empty = Sprite::create();
    m_scene->addChild(missing);
    m_scene->addChild(noFrame);
    m_scene->addChild(empty);
    drawFrame(m_scene);
    // All three sprites are in the scene, yet none costs a draw call, as they have no texture.
    EXPECT_EQ(engine::Renderer::getInstance()->getDrawnBatches(), 0);
    // A null texture gives no sprite at all, unlike a file or frame name that cannot be found.
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
}
