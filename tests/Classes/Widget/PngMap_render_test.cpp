// The streamed tile map with real pictures: JPEG tiles written at test time, loaded through
// the engine's texture cache on an offscreen GL context.
#include "Widget/PngMap.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "Widget/ImageDecode.h"
#include "Widget/ImageDecodeData.h"
#include "Widget/MapTileSprite.h"
#include "Widget/MvGameDelegateExt.h"
#include "Widget/TiledFourCell.h"
#include "core/GameDelegate.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/TestImages.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::Size;
using engine::Vec2;

// The map measures 4096 x 2048 points, and its last tile is column 7, row 3.
const int kMapId = 7;
const int kColumns = 8;
const int kRows = 4;
const float kTile = 512;

// The row comes first in the name: row 2, column 1 gives map/7/__02x01.jpg.
std::string tilePath(int row, int column)
{
    char name[64];
    std::snprintf(name, sizeof name, "map/%d/__%02dx%02d.jpg", kMapId, row, column);
    return name;
}

class PngMapTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(m_dir.path() + "/map/7", 0755));
        // Tiny 8 x 8 pictures are enough: tile positions follow the 512-point size given to the
        // map, not the size of the picture.
        std::vector<unsigned char> rgb(8 * 8 * 3, 120);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
                ASSERT_TRUE(rendertest::writeJpeg(m_dir.file(tilePath(row, column)), rgb, 8, 8));
        map = PngMap::create(kMapId, Size(kColumns, kRows), Size(kTile, kTile));
        ASSERT_NE(map, nullptr);
        // The map and the node are in no scene, so the fixture holds a reference to keep them
        // alive while settle steps frames and the autorelease pool drains.
        map->retain();
        follower = engine::Node::create();
        follower->retain();
        map->followedNode = follower;
    }
    void TearDown() override
    {
        // Null when a test has released the map itself. The map goes before the decoder singleton,
        // and both go before the base fixture is torn down.
        if (map) map->release();
        follower->release();
        ImageDecode::destroyCCImageDecode();
        RenderTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // The file names of the tiles on the map, and how many of them have their picture.
    std::set<std::string> tiles(int* loaded = nullptr) const
    {
        // A set folds tiles of the same name into one, so a duplicate does not show here; compare
        // the layer's child count to find it.
        std::set<std::string> names;
        if (loaded) *loaded = 0;
        for (engine::Node* child : map->getMapLayer()->getChildren()) {
            auto* tile = dynamic_cast<MapTileSprite*>(child);
            if (!tile) continue;
            names.insert(tile->fileName);
            if (loaded && tile->loaded && tile->getTexture()) ++*loaded;
        }
        return names;
    }

    // Both ends are inclusive: window(0, 2, 1, 3) holds 3 x 3 = 9 names.
    static std::set<std::string> window(int firstColumn, int lastColumn, int firstRow, int lastRow)
    {
        std::set<std::string> names;
        for (int column = firstColumn; column <= lastColumn; ++column)
            for (int row = firstRow; row <= lastRow; ++row) names.insert(tilePath(row, column));
        return names;
    }

    // Steps frames until no picture load is pending, at most two seconds.
    bool settle()
    {
        for (int i = 0; i < 400; ++i) {
            // Both counts must reach zero, the decoder's records and the texture cache's loads.
            // Stepping lets finished pictures be delivered, and the sleep gives the loads time to
            // finish.
            if (ImageDecode::shareCCImageDecode()->pendingCount() == 0 &&
                engine::TextureCache::getInstance()->pendingAsyncLoads() == 0)
                return true;
            engine::Director::getInstance()->step(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    // The map takes the position from followedNode when told of the move, so the node has to be
    // placed first.
    void moveTo(float x, float y)
    {
        follower->setPosition(Vec2(x, y));
        map->onPlayerMoveIng();
    }

    testsupport::TempDir m_dir;
    testsupport::LogCapture logs;
    PngMap* map = nullptr;
    engine::Node* follower = nullptr;
};

TEST_F(PngMapTest, InitialWindowIsLoadedAtOnceAroundThePosition)
{
    EXPECT_EQ(map->getContentSize(), Size(kColumns * kTile, kRows * kTile));
    EXPECT_EQ(map->getMapLayer()->getContentSize(), map->getContentSize());
    // The picture is removed before the window is built. Loading at once leaves such a tile out
    // altogether, whereas a streamed tile stays on the map without a picture.
    std::remove(m_dir.file(tilePath(2, 1)).c_str());
    map->initTilePosition(Vec2(100, 100));
    // Column 0, row 3 (rows count from the top): columns 0..2, rows 1..3, less the missing picture.
    std::set<std::string> expected = window(0, 2, 1, 3);
    expected.erase(tilePath(2, 1));
    int loaded = 0;
    EXPECT_EQ(tiles(&loaded), expected);
    // Nine tiles less the missing one, all with their pictures before any frame has run.
    EXPECT_EQ(loaded, 8);
    EXPECT_EQ(ImageDecode::shareCCImageDecode()->pendingCount(), 0u);
    for (engine::Node* child : map->getMapLayer()->getChildren()) {
        auto* tile = static_cast<MapTileSprite*>(child);
        int row = 0, column = 0;
        ASSERT_EQ(std::sscanf(tile->fileName, "map/7/__%02dx%02d.jpg", &row, &column), 2);
        // Rows count from the top but y grows upwards, so row 3 is centred at y 256 and row 1 at 2
        // * 512 + 256 = 1280.
        EXPECT_EQ(tile->getPosition(), Vec2(column * kTile + 256, (kRows - 1 - row) * kTile + 256)) << tile->fileName;
    }
    // A second call starts over rather than adding.
    map->initTilePosition(Vec2(100, 100));
    EXPECT_EQ(tiles(), expected);
}

TEST_F(PngMapTest, StreamsTheWindowAndKeepsItWhileTheNodeStaysInItsTile)
{
    moveTo(100, 100);
    EXPECT_EQ(tiles(), window(0, 2, 1, 3));
    // The nine tiles are on the map at once, while their pictures are still to come.
    EXPECT_EQ(ImageDecode::shareCCImageDecode()->pendingCount(), 9u);
    ASSERT_TRUE(settle());
    int loaded = 0;
    tiles(&loaded);
    EXPECT_EQ(loaded, 9);
    size_t textures = engine::TextureCache::getInstance()->getTextureCount();

    // Points at or near the edges of the tile 0..511 on both axes: none may change the window,
    // request a picture or evict a tile.
    for (Vec2 inside : {Vec2(511, 100), Vec2(0, 511), Vec2(300, 300)}) {
        moveTo(inside.x, inside.y);
        EXPECT_EQ(tiles(), window(0, 2, 1, 3));
        EXPECT_EQ(ImageDecode::shareCCImageDecode()->pendingCount(), 0u);
    }
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), textures);
    EXPECT_EQ(logs.count("remove sprite"), 0);
}

TEST_F(PngMapTest, MovingFarEvictsTheTilesBehindAndRequestsEachNewTileOnce)
{
    moveTo(100, 100);
    ASSERT_TRUE(settle());
    // x is 2148, and 2148 / 512 lies in column 4.
    moveTo(100 + 4 * kTile, 100);
    // Column 4 now: column 0 lies 4 widths behind (more than 3.5) and goes; 1..2 stay; 3..6 come.
    EXPECT_EQ(tiles(), window(1, 6, 1, 3));
    EXPECT_EQ(logs.count("remove sprite==========>>>>>>>>>>>>>    map/7/__"), 3);
    // Four new columns of three rows make 12; the kept columns 1 and 2 are not requested again.
    EXPECT_EQ(ImageDecode::shareCCImageDecode()->pendingCount(), 12u);
    EXPECT_EQ(engine::TextureCache::getInstance()->pendingAsyncLoads(), 12u);
    // Asking again while the pictures load creates and requests nothing more.
    moveTo(100 + 4 * kTile + 10, 100);
    EXPECT_EQ(ImageDecode::shareCCImageDecode()->pendingCount(), 12u);
    EXPECT_EQ(engine::TextureCache::getInstance()->pendingAsyncLoads(), 12u);
    // Six columns of three rows. Counting children rather than names catches a second sprite for
    // the same tile.
    EXPECT_EQ(map->getMapLayer()->getChildrenCount(), 18u);
    ASSERT_TRUE(settle());
    int loaded = 0;
    tiles(&loaded);
    EXPECT_EQ(loaded, 18);
    // The evicted tiles took their textures out of the cache.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(tilePath(row, 0)), nullptr);
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 18u);
}

TEST_F(PngMapTest, APictureThatArrivesAfterItsTileWasEvictedIsReleased)
{
    // No frame runs between the two moves, so the first window's loads are still under way when
    // its tiles are evicted.
    moveTo(100, 100);
    moveTo(100 + 7 * kTile, 100);  // before any picture arrived: columns 0..3 are dropped
    EXPECT_EQ(tiles(), window(4, 7, 1, 3));
    ASSERT_TRUE(settle());
    for (int column = 0; column <= 3; ++column)
        for (int row = 1; row <= 3; ++row)
            EXPECT_EQ(engine::TextureCache::getInstance()->getTextureForKey(tilePath(row, column)), nullptr);
    // Columns 4..7 by three rows. A late picture must leave the cache again, or the count would
    // exceed 12.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 12u);
    EXPECT_EQ(logs.count("can not find callback function"), 0);
}

TEST_F(PngMapTest, DestroyingTheMapWithLoadsPendingDetachesThem)
{
    moveTo(100, 100);
    ASSERT_EQ(ImageDecode::shareCCImageDecode()->pendingCount(), 9u);
    // Gives up the fixture's reference; the null keeps TearDown from releasing the map a second
    // time.
    map->release();
    map = nullptr;
    ASSERT_TRUE(settle());
    // The pictures arrived to nobody and left the cache again.
    EXPECT_EQ(engine::TextureCache::getInstance()->getTextureCount(), 0u);
}

// Takes the place of a tile as the target of a load, copying the path out of each record it is
// handed.
struct Receiver {
    std::vector<std::string> got;
    bool take(void* record)
    {
        got.push_back(static_cast<ImageDecodeData*>(record)->path);
        return true;
    }
};

TEST_F(PngMapTest, ADuplicatePathKeepsOnlyTheNewerRecord)
{
    Receiver older, newer;
    MvGameDelegateExt* olderHolder = MvGameDelegateExt::create(MakeDelegate(&older, &Receiver::take));
    MvGameDelegateExt* newerHolder = MvGameDelegateExt::create(MakeDelegate(&newer, &Receiver::take));
    olderHolder->retain();
    newerHolder->retain();
    engine::Director::getInstance()->step(0.016f);  // the autorelease pool lets go of both
    ImageDecode* decode = ImageDecode::shareCCImageDecode();
    // The record holds a reference of its own, so the count goes from the test's 1 to 2.
    decode->appendImageData(new ImageDecodeData(tilePath(0, 0).c_str(), olderHolder));
    EXPECT_EQ(olderHolder->getReferenceCount(), 2u);
    decode->appendImageData(new ImageDecodeData(tilePath(0, 0).c_str(), newerHolder));
    EXPECT_EQ(decode->pendingCount(), 1u);
    EXPECT_EQ(olderHolder->getReferenceCount(), 1u);  // the replaced record let it go
    // The second record replaces the first under the same path and joins the load already under
    // way, so one picture serves it.
    EXPECT_EQ(engine::TextureCache::getInstance()->pendingAsyncLoads(), 1u);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(older.got.empty());
    EXPECT_EQ(newer.got, (std::vector<std::string>{tilePath(0, 0)}));
    // Delivery has dropped the record's reference, leaving the test's own for the release below.
    EXPECT_EQ(newerHolder->getReferenceCount(), 1u);
    olderHolder->release();
    newerHolder->release();
}

TEST_F(PngMapTest, AMissingPictureLeavesItsStreamedTileEmpty)
{
    std::remove(m_dir.file(tilePath(3, 0)).c_str());
    moveTo(100, 100);
    ASSERT_TRUE(settle());
    int loaded = 0;
    // The tile is still created, so there are nine names but eight pictures.
    EXPECT_EQ(tiles(&loaded).size(), 9u);
    EXPECT_EQ(loaded, 8);
    EXPECT_EQ(logs.count("ImageDecode can not load image map/7/__03x00.jpg"), 1);
}

TEST_F(PngMapTest, TileNamesLongerThanTheirFieldAreRefused)
{
    // The name has 6 + 70 + 4 = 80 characters. Both sprite factories return null for it, while the
    // decode record keeps its first 63.
    std::string name = "map/7/" + std::string(70, 'x') + ".jpg";
    EXPECT_EQ(MapTileSprite::createInthread(name.c_str()), nullptr);
    EXPECT_EQ(MapTileSprite::create(name.c_str()), nullptr);
    ImageDecodeData record(name.c_str(), nullptr);
    EXPECT_EQ(std::string(record.path), name.substr(0, 63));
}

TEST(TiledFourCell, SumsItsFourCorners)
{
    TiledFourCell* cell = TiledFourCell::create();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getiTotalNum(), 0);
    // Each corner fills its own decimal place, so a corner left out or counted twice changes a
    // digit of 4321.
    cell->setiLeftTop(1);
    cell->setiLeftBottom(20);
    cell->setiRightTop(300);
    cell->setiRightBottom(4000);
    EXPECT_EQ(cell->getiLeftBottom(), 20);
    EXPECT_EQ(cell->getiTotalNum(), 4321);
    // No frame is stepped in this test, so the pool is drained by hand to let go of the cell.
    engine::AutoreleasePool::getInstance().drain();
}

}  // namespace
