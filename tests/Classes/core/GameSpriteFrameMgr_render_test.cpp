// The sprite-sheet cache: frame counts, loading once, missing sheets remembered as 0, background loads
// and removal.
#include "core/GameSpriteFrameMgr.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TestImages.h"
#include "engine/render/TextureCache.h"

namespace {

// Fixture with two sheets on disk, 12 frames in comm_res and 3 in comm1_res. The different sizes
// let a frame count identify the sheet it came from.
class GameSpriteFrameMgrTest : public rendertest::FileRenderTest {
protected:
    void SetUp() override
    {
        FileRenderTest::SetUp();
        GameSpriteFrameMgr::destroy();
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(dir.file("res")));
        writeSheet("res/comm_res", 12);
        writeSheet("res/comm1_res", 3);
    }
    void TearDown() override
    {
        // The manager goes first, while the engine's frame cache and the render view it works with
        // are still there.
        GameSpriteFrameMgr::destroy();
        engine::SpriteFrameCache::destroyInstance();
        FileRenderTest::TearDown();
    }

    // A sheet of `count` 2 x 2 frames in one row.
    void writeSheet(const std::string& base, int count)
    {
        // The image is exactly as wide as its row of frames: a count of 3 gives 6 x 2 pixels, with
        // frames at x = 0, 2 and 4.
        ASSERT_TRUE(
            rendertest::writePng(dir.file(base + ".png"), rendertest::solid(2 * count, 2, 9, 9, 9, 255), 2 * count, 2));
        std::ofstream out(dir.file(base + ".plist"));
        out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>";
        // substr(4) strips the leading "res/", so "res/comm1_res" yields frames named
        // comm1_res_0.png to comm1_res_2.png. A base under any other folder prefix would get wrong
        // names.
        for (int i = 0; i < count; ++i)
            out << "<key>" << base.substr(4) << "_" << i << ".png</key><dict><key>frame</key><string>{{" << 2 * i
                << ",0},{2,2}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                   "<key>sourceSize</key><string>{2,2}</string></dict>";
        out << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>\n";
    }
};

}  // namespace

TEST_F(GameSpriteFrameMgrTest, CountsFramesAndLoadsOnce)
{
    GameSpriteFrameMgr* mgr = GameSpriteFrameMgr::getInstance();
    EXPECT_EQ(mgr->addSpriteFramesWithFileName("res/comm_res.plist", "res/comm_res.png"), 12);
    // The total is a sum over the held sheets; it grows to 15 once the second sheet adds its 3.
    EXPECT_EQ(mgr->heldFrameCount(), 12u);
    // A second call answers from the stored count, even with the sheet gone from the engine's cache.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    EXPECT_EQ(mgr->addSpriteFramesWithFileName("res/comm_res.plist", "res/comm_res.png"), 12);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameCount(), 0u);
    EXPECT_EQ(mgr->addSpriteFramesWithFileName("res/comm1_res.plist", "res/comm1_res.png"), 3);
    EXPECT_EQ(mgr->heldFrameCount(), 15u);
}

TEST_F(GameSpriteFrameMgrTest, MissingSheetsCountZeroAndAreNotRetried)
{
    GameSpriteFrameMgr* mgr = GameSpriteFrameMgr::getInstance();
    EXPECT_EQ(mgr->addSpriteFramesWithFileName("res/later.plist", "res/later.png"), 0);
    // The sheet now exists, yet the next call still answers 0 because the earlier miss was stored.
    writeSheet("res/later", 4);
    EXPECT_EQ(mgr->addSpriteFramesWithFileName("res/later.plist", "res/later.png"), 0);
    // The property list is present here; a missing image alone is enough to count as 0.
    EXPECT_EQ(mgr->addSpriteFramesWithFileName("res/comm_res.plist", "res/missing.png"), 0);
    EXPECT_EQ(mgr->heldFrameCount(), 0u);
}

TEST_F(GameSpriteFrameMgrTest, BackgroundLoadAndRemoval)
{
    GameSpriteFrameMgr* mgr = GameSpriteFrameMgr::getInstance();
    mgr->addSpriteFrameWithFileNameUseAsync("res/comm1_res.plist", "res/comm1_res.png");
    // Asking for a background load never completes it on the spot; the director has to be stepped
    // first.
    EXPECT_FALSE(mgr->isAddFinish("res/comm1_res.plist"));
    // Bounded polling: up to 400 rounds with a 5 ms sleep, so at least 2 seconds before giving up.
    // The step lets the main thread take in finished work, and the sleep gives the loader time to
    // run.
    for (int i = 0; i < 400 && !mgr->isAddFinish("res/comm1_res.plist"); ++i) {
        engine::Director::getInstance()->step(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(mgr->isAddFinish("res/comm1_res.plist"));
    EXPECT_EQ(mgr->heldFrameCount(), 3u);
    // The finished background load stored its count, so the direct call gives the same 3 as a
    // direct load would.
    EXPECT_EQ(mgr->addSpriteFramesWithFileName("res/comm1_res.plist", "res/comm1_res.png"), 3);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("comm1_res_2.png"), nullptr);

    // Removal takes the frames out of the engine's cache as well as out of the manager's total.
    mgr->removeSpriteFramesWithFileName("res/comm1_res.plist", "res/comm1_res.png");
    EXPECT_EQ(mgr->heldFrameCount(), 0u);
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("comm1_res_2.png"), nullptr);
    // True also for a sheet that is no longer held: it says that no load is outstanding, not that
    // the frames are available.
    EXPECT_TRUE(mgr->isAddFinish("res/comm1_res.plist"));
    // Forgotten: the next call loads it again.
    EXPECT_EQ(mgr->addSpriteFramesWithFileName("res/comm1_res.plist", "res/comm1_res.png"), 3);
}

TEST_F(GameSpriteFrameMgrTest, DestroyWithALoadPendingIsSafe)
{
    GameSpriteFrameMgr::getInstance()->addSpriteFrameWithFileNameUseAsync("res/comm_res.plist", "res/comm_res.png");
    GameSpriteFrameMgr::destroy();
    // Twenty steps with 5 ms sleeps leave at least 100 ms for the load to finish, so a callback
    // still aimed at the destroyed manager would have its chance to run.
    for (int i = 0; i < 20; ++i) {
        engine::Director::getInstance()->step(0.016f);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // This getInstance() builds a new manager, which must not inherit frames from the load its
    // predecessor asked for.
    EXPECT_EQ(GameSpriteFrameMgr::getInstance()->heldFrameCount(), 0u);
}

TEST_F(GameSpriteFrameMgrTest, DestroyedAfterTheTextureCacheItMakesNoNewCache)
{
    GameSpriteFrameMgr::getInstance()->addSpriteFrameWithFileNameUseAsync("res/comm_res.plist", "res/comm_res.png");
    engine::TextureCache::destroyInstance();  // drops the pending load
    // Tearing down in this order must not bring the texture cache back to life just to cancel a
    // load that is already dropped.
    GameSpriteFrameMgr::destroy();
    // peekInstance() is used because it reports the absence of a cache without creating one.
    EXPECT_EQ(engine::TextureCache::peekInstance(), nullptr);
}
