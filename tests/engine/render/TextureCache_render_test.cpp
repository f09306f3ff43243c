/*
 * Exercises the texture cache against real picture files and a live render context: loads on the
 * calling thread, loads decoded in the background, removal and tear-down. The fixture writes small
 * pictures into a temporary directory and makes it the search path, so the tests ask for bare file
 * names. Background results arrive while the test steps the director, or calls the cache's own
 * processing by hand, so a test that waits for a callback has to keep one of the two going. The
 * cache is a singleton shared by the code under test and the assertions.
 */
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestImages.h"
#include "engine/render/Texture2D.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Texture2D;
using engine::TextureCache;

namespace {

class TextureCacheTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first. A failed ASSERT in here is fatal, so gtest skips the test
        // body rather than running it without its pictures.
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        auto px = rendertest::solid(8, 4, 10, 20, 30, 255);
        ASSERT_TRUE(rendertest::writePng(m_dir.file("a.png"), px, 8, 4));
        ASSERT_TRUE(rendertest::writePng(m_dir.file("b.png"), px, 8, 4));
        std::vector<unsigned char> rgb(6 * 6 * 3, 90);
        ASSERT_TRUE(rendertest::writeJpeg(m_dir.file("c.jpg"), rgb, 6, 6));
        // The file exists and has a picture's extension, so the path lookup succeeds and the
        // failure comes from its contents.
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomic(m_dir.file("bad.png"), "not a picture"));
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        // The search path names this test's temporary directory, so the instance is dropped before
        // another test can inherit it.
        engine::FileUtils::destroyInstance();
    }

    // Steps frames until `done` holds or ten seconds pass (loaded machines decode slowly).
    template <class F> bool stepUntil(F done)
    {
        // The condition is tested before each step, so one that already holds costs no frame. The
        // limit is 2000 turns of 5 ms, plus the time of the steps.
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine::Director::getInstance()->step(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Asked once more, because the last step may have been the one that met the condition.
        return done();
    }

    testsupport::TempDir m_dir;
};

}  // namespace

TEST_F(TextureCacheTest, SyncLoadsResolveThroughSearchPathsOnceAndRemoveByKey)
{
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("a.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getPath(), "a.png");
    EXPECT_EQ(a->getPixelsWide(), 8);
    EXPECT_TRUE(a->hasPremultipliedAlpha());
    EXPECT_EQ(cache->addImage("a.png"), a);
    EXPECT_EQ(cache->addImage(m_dir.file("a.png")), a);  // the resolved path is the same entry
    EXPECT_EQ(cache->getTextureForKey("a.png"), a);
    Texture2D* c = cache->addImage("c.jpg");
    ASSERT_NE(c, nullptr);
    // JPEG carries no alpha channel, so there is nothing to premultiply.
    EXPECT_FALSE(c->hasPremultipliedAlpha());
    EXPECT_EQ(cache->getTextureCount(), 2u);

    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    // Removal by pointer, where the entry above went by its name.
    cache->removeTexture(c);
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, MissingAndDamagedFilesGiveNullAndOneLogLineEach)
{
    testsupport::LogCapture log;
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("bad.png"), nullptr);
    // An empty name gets a message of its own instead of the general "cannot load" line.
    EXPECT_EQ(cache->addImage(""), nullptr);
    EXPECT_EQ(log.count("TextureCache: cannot load missing.png"), 1);
    EXPECT_EQ(log.count("TextureCache: cannot load bad.png"), 1);
    EXPECT_EQ(log.count("empty picture name"), 1);
    // Failed loads leave no entry behind.
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomeoneHolds)
{
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("a.png");
    ASSERT_NE(cache->addImage("b.png"), nullptr);
    // Stands in for a user of the texture. b.png gets no such reference, so the cache is its sole
    // holder and the sweep below drops it.
    a->retain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("a.png"), a);
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    cache->removeAllTextures();
    // Emptying the cache gives up the cache's reference but not the one taken above, so the count
    // falls to 1 and the GL name stays valid until the release below.
    EXPECT_EQ(a->getReferenceCount(), 1u);  // ours: still a live texture
    EXPECT_NE(a->getName(), 0u);
    a->release();
}

TEST_F(TextureCacheTest, AsyncLoadsCallBackOnTheMainThreadFromTheFrameLoop)
{
    TextureCache* cache = TextureCache::getInstance();
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> got;
    bool onMain = true;
    auto record = [&](Texture2D* t) {
        // One call from another thread turns the flag false for good. The vector has no lock and
        // relies on the same rule.
        onMain = onMain && std::this_thread::get_id() == mainThread;
        got.push_back(t ? t->getPath() : "null");
    };
    cache->addImageAsync("a.png", record);
    cache->addImageAsync("a.png", record);  // shares the decoding
    cache->addImageAsync("c.jpg", record);
    cache->addImageAsync("bad.png", record);
    {
        // The capture covers just this request, so its count cannot include a line about the
        // damaged file.
        testsupport::LogCapture log;
        cache->addImageAsync("missing.png", record);  // not found: at once
        EXPECT_EQ(log.count("cannot load missing.png"), 1);
    }
    // No frame has been stepped yet, so the single entry comes from the missing file, whose
    // callback ran inside the call.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "null");
    // Four requests are waiting but the count is 3, because the two for a.png share one load.
    EXPECT_EQ(cache->pendingAsyncLoads(), 3u);

    // Five results: one has already come from the missing file, and four are still due.
    ASSERT_TRUE(stepUntil([&] { return got.size() == 5; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(std::count(got.begin(), got.end(), "a.png"), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), "c.jpg"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "null"), 2);
    EXPECT_EQ(cache->pendingAsyncLoads(), 0u);
    EXPECT_EQ(cache->getTextureCount(), 2u);

    // A cached texture answers at once; an unbound request never calls back.
    cache->addImageAsync("a.png", record);
    // Checked without a step in between, which proves the callback ran inside the call.
    EXPECT_EQ(got.size(), 6u);
    cache->addImageAsync("b.png", record);
    // Unbinding drops the callback but not the load: the texture still ends up in the cache.
    cache->unbindImageAsync("b.png");
    ASSERT_TRUE(stepUntil([&] { return cache->pendingAsyncLoads() == 0; }));
    EXPECT_EQ(got.size(), 6u);
    EXPECT_NE(cache->getTextureForKey("b.png"), nullptr);
}

TEST_F(TextureCacheTest, ALargeBackgroundPictureIsUploadedOverSeveralFramesAndArrivesWhole)
{
    // Rows of 4 KiB: a 2 MiB upload a call takes 512 of its 1,200 rows, so the picture needs three
    // calls. Red on top, green in the middle, blue at the bottom, to show every strip landed in place.
    constexpr int kWide = 1024, kHigh = 1200;
    static_assert(kWide * 4 * 512 == TextureCache::kUploadBytesPerCall, "the rows of one call");
    auto px = rendertest::solid(kWide, kHigh, 0, 255, 0, 255);
    for (int y = 0; y < kHigh; ++y)
        for (int x = 0; x < kWide; ++x) {
            if (y < 300) rendertest::setPixel(px, kWide, x, y, 255, 0, 0, 255);
            if (y >= 900) rendertest::setPixel(px, kWide, x, y, 0, 0, 255, 255);
        }
    ASSERT_TRUE(rendertest::writePng(m_dir.file("big.png"), px, kWide, kHigh));
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* got = nullptr;
    int calls = 0;
    cache->addImageAsync("big.png", [&](Texture2D* t) {
        got = t;
        // The test keeps the texture beyond the callback, so it takes a reference here and gives
        // it back at the end.
        if (t) t->retain();
    });
    // Waits without stepping the director, so that no frame uploads any rows before the calls are
    // counted below.
    for (int i = 0; i < 2000 && cache->decodedAsyncLoads() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(cache->decodedAsyncLoads(), 1u);
    while (!got && calls < 10) {
        // The return value counts finished pictures. The calls upload 512, 512 and 176 rows, so
        // the first two return 0 and the third returns 1. The limit of ten calls ends the loop if
        // the picture never arrives.
        EXPECT_EQ(cache->processAsyncLoads(), calls == 2 ? 1 : 0) << "call " << calls;
        ++calls;
    }
    EXPECT_EQ(calls, 3);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(cache->getTextureForKey("big.png"), got);
    EXPECT_EQ(cache->pendingAsyncLoads(), 0u);
    // Drawn to fill the 320 x 240 frame: top, middle and bottom rows as they were in the file.
    engine::Sprite* sprite = engine::Sprite::createWithTexture(got);
    sprite->setAnchorPoint(engine::Vec2(0, 0));
    sprite->setScaleX(320.0f / kWide);
    sprite->setScaleY(240.0f / kHigh);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(sprite);
    drawFrame(scene);
    // Here y counts upwards. The vertical scale is 240 / 1200 = 0.2, so y 230 lies 1150 rows above
    // the picture's bottom edge, about row 50 of the file, which is red.
    EXPECT_PRED3(rendertest::near, rendertest::readPixel(160, 230), (rendertest::Rgba{255, 0, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, rendertest::readPixel(160, 120), (rendertest::Rgba{0, 255, 0, 255}), 3);
    EXPECT_PRED3(rendertest::near, rendertest::readPixel(160, 10), (rendertest::Rgba{0, 0, 255, 255}), 3);
    got->release();
}

TEST_F(TextureCacheTest, DestroyingTheCacheWithLoadsInFlightDropsTheirCallbacks)
{
    int calls = 0;
    for (int i = 0; i < 20; ++i)
        TextureCache::getInstance()->addImageAsync(i % 2 ? "a.png" : "c.jpg", [&](Texture2D*) { ++calls; });
    // No step has run since the requests were made, so no callback has had a frame to run in.
    TextureCache::destroyInstance();
    // A callback that outlived the cache would have its chance to run in this frame.
    engine::Director::getInstance()->step(0.016f);
    EXPECT_EQ(calls, 0);
}
