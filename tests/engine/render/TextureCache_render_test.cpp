#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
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
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        auto px = rendertest::solid(8, 4, 10, 20, 30, 255);
        ASSERT_TRUE(rendertest::writePng(m_dir.file("a.png"), px, 8, 4));
        ASSERT_TRUE(rendertest::writePng(m_dir.file("b.png"), px, 8, 4));
        std::vector<unsigned char> rgb(6 * 6 * 3, 90);
        ASSERT_TRUE(rendertest::writeJpeg(m_dir.file("c.jpg"), rgb, 6, 6));
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomic(m_dir.file("bad.png"), "not a picture"));
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // Steps frames until `done` holds or ten seconds pass (loaded machines decode slowly).
    template <class F> bool stepUntil(F done)
    {
        for (int i = 0; i < 2000 && !done(); ++i) {
            engine::Director::getInstance()->step(0.016f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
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
    EXPECT_FALSE(c->hasPremultipliedAlpha());
    EXPECT_EQ(cache->getTextureCount(), 2u);

    cache->removeTextureForKey("a.png");
    EXPECT_EQ(cache->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache->getTextureCount(), 1u);
    cache->removeTexture(c);
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, MissingAndDamagedFilesGiveNullAndOneLogLineEach)
{
    testsupport::LogCapture log;
    TextureCache* cache = TextureCache::getInstance();
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("bad.png"), nullptr);
    EXPECT_EQ(cache->addImage(""), nullptr);
    EXPECT_EQ(log.count("TextureCache: cannot load missing.png"), 1);
    EXPECT_EQ(log.count("TextureCache: cannot load bad.png"), 1);
    EXPECT_EQ(log.count("empty picture name"), 1);
    EXPECT_EQ(cache->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedKeepsTexturesSomeoneHolds)
{
    TextureCache* cache = TextureCache::getInstance();
    Texture2D* a = cache->addImage("a.png");
    ASSERT_NE(cache->addImage("b.png"), nullptr);
    a->retain();
    cache->removeUnusedTextures();
    EXPECT_EQ(cache->getTextureCount(), 1u);
    EXPECT_EQ(cache->getTextureForKey("a.png"), a);
    EXPECT_EQ(cache->getTextureForKey("b.png"), nullptr);
    cache->removeAllTextures();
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
        onMain = onMain && std::this_thread::get_id() == mainThread;
        got.push_back(t ? t->getPath() : "null");
    };
    cache->addImageAsync("a.png", record);
    cache->addImageAsync("a.png", record);  // shares the decoding
    cache->addImageAsync("c.jpg", record);
    cache->addImageAsync("bad.png", record);
    {
        testsupport::LogCapture log;
        cache->addImageAsync("missing.png", record);  // not found: at once
        EXPECT_EQ(log.count("cannot load missing.png"), 1);
    }
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "null");
    EXPECT_EQ(cache->pendingAsyncLoads(), 3u);

    ASSERT_TRUE(stepUntil([&] { return got.size() == 5; }));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(std::count(got.begin(), got.end(), "a.png"), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), "c.jpg"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "null"), 2);
    EXPECT_EQ(cache->pendingAsyncLoads(), 0u);
    EXPECT_EQ(cache->getTextureCount(), 2u);

    // A cached texture answers at once; an unbound request never calls back.
    cache->addImageAsync("a.png", record);
    EXPECT_EQ(got.size(), 6u);
    cache->addImageAsync("b.png", record);
    cache->unbindImageAsync("b.png");
    ASSERT_TRUE(stepUntil([&] { return cache->pendingAsyncLoads() == 0; }));
    EXPECT_EQ(got.size(), 6u);
    EXPECT_NE(cache->getTextureForKey("b.png"), nullptr);
}

TEST_F(TextureCacheTest, DestroyingTheCacheWithLoadsInFlightDropsTheirCallbacks)
{
    int calls = 0;
    for (int i = 0; i < 20; ++i)
        TextureCache::getInstance()->addImageAsync(i % 2 ? "a.png" : "c.jpg", [&](Texture2D*) { ++calls; });
    TextureCache::destroyInstance();
    engine::Director::getInstance()->step(0.016f);
    EXPECT_EQ(calls, 0);
}
