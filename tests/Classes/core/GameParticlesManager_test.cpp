// The particle cache: keys and files per quality, loading once, unloadable and unsafe names.
#include "core/GameParticlesManager.h"

#include <gtest/gtest.h>

#include "Classes/particle/ParticleFileWriter.h"
#include "engine/EngineTestFixture.h"
#include "engine/platform/FileUtils.h"
#include "particle/ParticleEffect.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Fixture that gives each test an empty particle cache and a temporary folder as its one search
// path. The cache is a singleton, so it is dropped on both sides of a test; otherwise prototypes
// loaded by one test could answer for the next one's files.
class GameParticlesManagerTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        GameParticlesManager::removeSelf();
        engine::FileUtils::destroyInstance();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // Cache keys resolve below this folder, so the key "fire_low" is read from
        // particles/fire_low.p here.
        files->setSearchPaths({dir.path()});
        ASSERT_TRUE(files->createDirectory(dir.file("particles")));
    }
    void TearDown() override
    {
        GameParticlesManager::removeSelf();
        engine::FileUtils::destroyInstance();
        EngineTest::TearDown();
    }

    // An effect file with `emitters` emitters, so that tests can tell the files apart.
    void write(const std::string& key, int emitters)
    {
        // One default spec per emitter: the number passed in comes back as getChildrenCount(),
        // which is what the tests compare.
        std::vector<particletest::EmitterSpec> specs(static_cast<size_t>(emitters));
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomic(dir.file("particles/" + key + ".p"),
                                                                      particletest::effect(specs)));
    }

    testsupport::TempDir dir;
};

}  // namespace

TEST_F(GameParticlesManagerTest, KeysAndFilesPerQuality)
{
    EXPECT_EQ(GameParticlesManager::keyFor("fire", 2), "fire");
    EXPECT_EQ(GameParticlesManager::keyFor("fire", 1), "fire_middle");
    EXPECT_EQ(GameParticlesManager::keyFor("fire", 0), "fire_low");
    // A quality that is neither 2 nor 1 falls to the low key, so 7 gives the same file as 0.
    EXPECT_EQ(GameParticlesManager::keyFor("fire", 7), "fire_low");

    // Three different emitter counts, 1, 2 and 3, so a quality mapped to the wrong file shows up
    // as a wrong child count.
    write("fire", 1);
    write("fire_middle", 2);
    write("fire_low", 3);
    GameParticlesManager* cache = GameParticlesManager::getInstance();
    ParticleEffect* high = cache->getParticle("fire", 2);
    ParticleEffect* middle = cache->getParticle("fire", 1);
    ParticleEffect* low = cache->getParticle("fire", 0);
    ASSERT_NE(high, nullptr);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(high->getChildrenCount(), 1u);
    EXPECT_EQ(middle->getChildrenCount(), 2u);
    EXPECT_EQ(low->getChildrenCount(), 3u);
    EXPECT_EQ(cache->cachedCount(), 3u);
    // The prototypes survive the frame's autorelease drain: the cache holds them.
    stepFrames(1, 0.016f);
    EXPECT_EQ(cache->getParticle("fire", 1), middle);
    EXPECT_EQ(middle->getChildrenCount(), 2u);
}

TEST_F(GameParticlesManagerTest, AddThenGetLoadsOnce)
{
    // Only the low file exists, so quality 0 has to resolve to "spark_low" for the load to
    // succeed.
    write("spark_low", 1);
    GameParticlesManager* cache = GameParticlesManager::getInstance();
    EXPECT_TRUE(cache->addParticle("spark", 0));
    ParticleEffect* first = cache->getParticle("spark", 0);
    // The file is gone now: the cached prototype is what comes back.
    ASSERT_TRUE(engine::FileUtils::getInstance()->removeFile(dir.file("particles/spark_low.p")));
    EXPECT_TRUE(cache->addParticle("spark", 0));
    EXPECT_EQ(cache->getParticle("spark", 0), first);
    EXPECT_EQ(cache->cachedCount(), 1u);

    // With the cache emptied and the file already deleted, nothing is left to answer from. The
    // failed loads must also leave no entry behind, so the count stays 0.
    cache->removeAllParticle();
    EXPECT_EQ(cache->cachedCount(), 0u);
    EXPECT_EQ(cache->getParticle("spark", 0), nullptr);
    EXPECT_FALSE(cache->addParticle("spark", 0));
    EXPECT_EQ(cache->cachedCount(), 0u);
    cache->preLoadResource(true);
    cache->preLoadResource(false);
    cache->readPreSource();
    EXPECT_EQ(cache->cachedCount(), 0u);
}

TEST_F(GameParticlesManagerTest, UnsafeNamesLoadNothing)
{
    testsupport::LogCapture log;
    GameParticlesManager* cache = GameParticlesManager::getInstance();
    // One name for each refused form: a parent step, a backslash and a leading slash. Both entry
    // points log one line per refusal, which makes the 3 expected below.
    EXPECT_EQ(cache->getParticle("../secret", 2), nullptr);
    EXPECT_EQ(cache->getParticle("a\\b", 2), nullptr);
    EXPECT_FALSE(cache->addParticle("/etc/x", 2));
    EXPECT_EQ(log.count("unsafe resource name refused"), 3);
    EXPECT_EQ(cache->cachedCount(), 0u);
}
