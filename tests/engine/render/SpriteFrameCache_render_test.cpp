/*
 * Builds a small sprite sheet, a PNG and its plist, in a temporary folder and runs it through the
 * shared frame cache. Frames are looked up by name, drawn through sprites, dropped, read again
 * and, for bad sheets, refused. The fixture writes the files before each test and points the
 * engine's file lookup at the folder, so names such as res/sheet.plist resolve there. Frames and
 * sprites are reference counted, so the tests about unused frames first run a director step to let
 * pending references go.
 */
#include "engine/render/SpriteFrameCache.h"

#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TestImages.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::SpriteFrame;
using engine::SpriteFrameCache;
using rendertest::readPixel;
using rendertest::Rgba;

namespace {

// Both arguments go in unescaped, so callers pass finished key and value elements, and names must
// not hold characters that XML reserves.
std::string plist(const std::string& framesXml, const std::string& metadataXml)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
           framesXml + "</dict><key>metadata</key><dict>" + metadataXml + "</dict></dict></plist>\n";
}

// One entry in the format 2 layout, with rect written as {{x,y},{w,h}}. For a rotated frame w and
// h are those of the upright picture: {{4,0},{2,4}} covers an area 4 wide and 2 high in the sheet.
std::string frame2(const char* name, const char* rect, bool rotated, const char* offset, const char* source)
{
    return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + source + "</string></dict>";
}

// Googletest makes a new fixture object for each test, so each one starts with its own folder and
// a freshly written sheet.
class SpriteFrameCacheTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils* fu = engine::FileUtils::getInstance();
        fu->setSearchPaths({m_dir.path()});
        // The folder has to exist before the picture and the plist are written into it.
        ASSERT_TRUE(fu->createDirectory(m_dir.file("res")));
        // Sheet 8 x 4: a red 4 x 4 square left; right, a 2 x 4 picture stored turned clockwise as
        // 4 x 2 in the top half (its top red... see rows below), and blue below it.
        auto px = rendertest::solid(8, 4, 0, 0, 255, 255);
        // Paints over the left half of the blue sheet. What stays blue at the end is the lower
        // right 4 x 2 area.
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) rendertest::setPixel(px, 8, x, y, 255, 0, 0, 255);
        }
        // Rotated 2 x 4 picture, top green and bottom white: stored green on the right, white on the left.
        for (int y = 0; y < 2; ++y) {
            // A clockwise turn carries the top edge to the right: upright pixel (x, y) is stored
            // at (7 - y, x). Upright rows 0 and 1 land in columns 7 and 6, rows 2 and 3 in columns
            // 5 and 4.
            for (int x = 4; x < 8; ++x) {
                bool right = x >= 6;
                rendertest::setPixel(px, 8, x, y, right ? 0 : 255, 255, right ? 0 : 255, 255);
            }
        }
        ASSERT_TRUE(rendertest::writePng(m_dir.file("res/sheet.png"), px, 8, 4));
        // The third frame starts at (6,2) and is 4 x 4, so it would reach (10,6) in a sheet of 8 x
        // 4. It is there to be refused while its neighbours are kept.
        std::string frames = frame2("red.png", "{{0,0},{4,4}}", false, "{1,-1}", "{8,8}") +
                             frame2("turned.png", "{{4,0},{2,4}}", true, "{0,0}", "{2,4}") +
                             frame2("outside.png", "{{6,2},{4,4}}", false, "{0,0}", "{4,4}");
        // The picture is named without its folder. The cache looks for it beside the plist, which
        // gives res/sheet.png.
        ASSERT_TRUE(fu->writeFileAtomic(
            m_dir.file("res/sheet.plist"),
            plist(frames,
                  "<key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string>")));
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        // Drops the search path along with the singleton, so the next test does not look in this
        // test's folder.
        engine::FileUtils::destroyInstance();
    }

    testsupport::TempDir m_dir;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, SheetFramesKeepRectOffsetRotationAndSourceSize)
{
    // Must exist before the sheet is added, or the line about the refused frame would be missed.
    testsupport::LogCapture log;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("res/sheet.plist");
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("res/sheet.plist"));
    EXPECT_EQ(log.count("frame outside.png of res/sheet.plist lies outside its texture"), 1);
    // One bad frame does not spoil the sheet: the other two are kept and the file still counts as
    // loaded.
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);

    SpriteFrame* red = cache->getSpriteFrameByName("red.png");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getRect(), engine::Rect(0, 0, 4, 4));
    EXPECT_EQ(red->getOffset(), engine::Vec2(1, -1));
    EXPECT_EQ(red->getOriginalSize(), engine::Size(8, 8));
    EXPECT_FALSE(red->isRotated());
    // The texture is shared through the texture cache, under the plist's folder joined with the
    // picture's name.
    EXPECT_EQ(red->getTexture(), engine::TextureCache::getInstance()->getTextureForKey("res/sheet.png"));
    SpriteFrame* turned = cache->getSpriteFrameByName("turned.png");
    ASSERT_NE(turned, nullptr);
    EXPECT_TRUE(turned->isRotated());

    cache->addSpriteFramesWithFile("res/sheet.plist");  // a sheet is read once
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
}

TEST_F(SpriteFrameCacheTest, SpritesFromFrameNamesDrawTheirPartOfTheSheet)
{
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/sheet.plist", "res/sheet.png");
    // Nearest sampling keeps texels sharp when scaled up, so the probes below read pure colours
    // and no blend with a neighbour.
    engine::TextureCache::getInstance()->getTextureForKey("res/sheet.png")->setAliasTexParameters();
    auto* scene = engine::Scene::create();
    engine::Sprite* turned = engine::Sprite::createWithSpriteFrameName("turned.png");
    ASSERT_NE(turned->getTexture(), nullptr);
    // The size is that of the upright picture, although the sheet stores it as 4 x 2.
    EXPECT_EQ(turned->getContentSize(), engine::Size(2, 4));
    turned->setPosition(100, 120);
    turned->setScale(20);  // 40 x 80
    scene->addChild(turned);
    engine::Sprite* red = engine::Sprite::createWithSpriteFrameName("red.png");
    red->setPosition(220, 120);
    red->setScale(10);  // untrimmed 80 x 80, the red 40 x 40 shifted 10 right and 10 down
    scene->addChild(red);
    drawFrame(scene);
    // The sprite covers x 80 to 120 and y 80 to 160, with y counted from the bottom, so 150 is in
    // the green top half and 90 in the white lower half. The probe at x 125 lies just outside, but
    // would be covered if the frame were drawn unturned as 80 x 40.
    EXPECT_PRED3(rendertest::near, readPixel(100, 150), (Rgba{0, 255, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(100, 90), (Rgba{255, 255, 255, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(125, 120), (Rgba{0, 0, 0, 255}), 2);
    // Offset (1,-1) times scale 10 moves the red centre from (220,120) to (230,110), so red covers
    // x 210 to 250 and y 90 to 130. The point (205,135) is inside the untrimmed box but outside
    // the red, and (245,95) is near the red's lower right corner.
    EXPECT_PRED3(rendertest::near, readPixel(230, 110), (Rgba{255, 0, 0, 255}), 2);
    EXPECT_PRED3(rendertest::near, readPixel(205, 135), (Rgba{0, 0, 0, 255}), 2);  // trimmed away
    EXPECT_PRED3(rendertest::near, readPixel(245, 95), (Rgba{255, 0, 0, 255}), 2);
    // One sheet, one draw call.
    EXPECT_EQ(engine::Renderer::getInstance()->getDrawnBatches(), 1);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetDropsItsFramesButNotSpritesShowingThem)
{
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("res/sheet.plist");
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("red.png");
    // The sprite is in no scene, so the test takes its own reference and gives it back below.
    s->retain();
    cache->removeSpriteFramesFromFile("res/sheet.plist");
    EXPECT_EQ(cache->getSpriteFrameByName("red.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("res/sheet.plist"));
    EXPECT_NE(s->getTexture(), nullptr);  // the sprite holds its texture
    s->release();
    cache->addSpriteFramesWithFile("res/sheet.plist");
    EXPECT_EQ(cache->getSpriteFrameCount(), 2u);
    // References still waiting in the pool would make the frames look used, and the call below
    // would keep them.
    engine::Director::getInstance()->step(0);  // the frame drains the autorelease pool
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, ASheetThatLostUnusedFramesIsReadAgainWhenAddedAgain)
{
    // As a screen does each time it opens after the lobby dropped the unused frames of the last one.
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("res/sheet.plist");
    engine::SpriteFrame* held = cache->getSpriteFrameByName("red.png");
    ASSERT_NE(held, nullptr);
    // This reference is what makes red.png count as in use, while turned.png has no holder outside
    // the cache.
    held->retain();
    engine::Director::getInstance()->step(0);  // the frame drains the autorelease pool
    cache->removeUnusedSpriteFrames();
    EXPECT_EQ(cache->getSpriteFrameByName("turned.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("red.png"), held) << "a frame in use stays";
    // Losing even one frame clears the loaded mark. Without that the next add would be skipped as
    // already done and turned.png would stay missing.
    EXPECT_FALSE(cache->isSpriteFramesWithFileLoaded("res/sheet.plist"));
    cache->addSpriteFramesWithFile("res/sheet.plist");
    EXPECT_NE(cache->getSpriteFrameByName("turned.png"), nullptr) << "the sheet was not read again";
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("res/sheet.plist"));
    ASSERT_NE(cache->getSpriteFrameByName("red.png"), nullptr);
    // Compares textures and not frame pointers: what matters is that the second read shares the
    // picture already loaded.
    EXPECT_EQ(cache->getSpriteFrameByName("red.png")->getTexture(), held->getTexture());
    held->release();
}

TEST_F(SpriteFrameCacheTest, BadSheetsAddNothingAndSayWhy)
{
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    // Cut off in the middle of the XML. The cache reports it as a sheet without frames.
    ASSERT_TRUE(fu->writeFileAtomic(m_dir.file("broken.plist"), "<plist><dict><key>frames"));
    // Names no picture, so the cache falls back to the sheet's own name with a png ending,
    // nopic.png, which does not exist.
    ASSERT_TRUE(
        fu->writeFileAtomic(m_dir.file("nopic.plist"), plist(frame2("a.png", "{{0,0},{1,1}}", false, "{0,0}", "{1,1}"),
                                                             "<key>format</key><integer>2</integer>")));
    // The frame entry itself is well formed, so the format number is what gets this sheet refused.
    ASSERT_TRUE(
        fu->writeFileAtomic(m_dir.file("future.plist"), plist(frame2("a.png", "{{0,0},{1,1}}", false, "{0,0}", "{1,1}"),
                                                              "<key>format</key><integer>9</integer>")));
    struct Case {
        const char* plist;
        const char* line;
    } cases[] = {
        {"missing.plist", "cannot find missing.plist"},
        {"broken.plist", "broken.plist has no frames"},
        {"nopic.plist", "no texture nopic.png for nopic.plist"},
        {"future.plist", "future.plist has unknown format 9"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so the count of 1 belongs to this sheet alone.
        testsupport::LogCapture log;
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(c.plist);
        EXPECT_EQ(log.count(c.line), 1) << c.plist;
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(c.plist));
    }
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
}

TEST_F(SpriteFrameCacheTest, ASheetNamingAPictureOutsideTheResourceFoldersReadsNothing)
{
    // A real picture outside the search folder, reachable by each name below were it not refused.
    testsupport::TempDir outside;
    ASSERT_TRUE(rendertest::writePng(outside.file("pic.png"), rendertest::solid(2, 2, 255, 0, 0, 255), 2, 2));
    // The last part of the folder's path, for example abc from /tmp/abc. The relative names below
    // rely on both temporary folders having the same parent.
    const std::string sibling = outside.path().substr(outside.path().rfind('/') + 1);
    const std::string names[] = {
        outside.file("pic.png"),             // absolute
        "../../" + sibling + "/pic.png",     // up from res/, out of the search folder
        "..\\..\\" + sibling + "\\pic.png",  // the same with backslashes
    };
    engine::FileUtils* fu = engine::FileUtils::getInstance();
    const std::string frames = frame2("a.png", "{{0,0},{1,1}}", false, "{0,0}", "{1,1}");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // The same file is rewritten for each name. As a refused sheet is not marked as loaded,
        // the next add reads the new content.
        ASSERT_TRUE(fu->writeFileAtomic(
            m_dir.file("res/escape.plist"),
            plist(frames,
                  "<key>format</key><integer>2</integer><key>textureFileName</key><string>" + name + "</string>")));
        // Taken before the add, so the comparison at the end shows that no picture was loaded on
        // the way to the refusal.
        const size_t textures = engine::TextureCache::getInstance()->getTextureCount();
        testsupport::LogCapture log;
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/escape.plist");
        // Exactly one line: the refusal ends the work, with no second complaint about a missing
        // picture or texture.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("unsafe resource name refused (sheet picture)"), 1);
        EXPECT_FALSE(SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/escape.plist"));
        EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("a.png"), nullptr);
        EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), textures);
    }
}
