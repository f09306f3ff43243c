/*
 * Checks how update times, kept per message name, travel between memory and updatetime.dat. The
 * tests go through the single GameUpdateTime instance and use removeSelf() both to force a save
 * and to make the next getInstance() load the file again. A name without a usable time reads as 0.
 */
#include "core/GameUpdateTime.h"

#include <gtest/gtest.h>

#include "VersionFilesFixture.h"
#include "support/LogCapture.h"

namespace {

class GameUpdateTimeTest : public VersionFilesFixture {
protected:
    void TearDown() override
    {
        // Removal can write the file, so it has to happen while the base fixture's writable path
        // is still in place.
        GameUpdateTime::removeSelf();
        VersionFilesFixture::TearDown();
    }
};

}  // namespace

// Times live in memory until write() or the object's removal puts them in the file.
TEST_F(GameUpdateTimeTest, TimesReachTheFileOnWriteAndOnRemoval)
{
    GameUpdateTime* times = GameUpdateTime::getInstance();
    EXPECT_EQ(times->getUpdateTime("qv.rsp_npc"), 0);
    times->addUpdateTime("qv.rsp_npc", 1234);
    EXPECT_EQ(times->getUpdateTime("qv.rsp_npc"), 1234);
    EXPECT_EQ(contents("updatetime.dat"), "");

    ASSERT_TRUE(times->write());
    EXPECT_NE(contents("updatetime.dat").find("<string>1234</string>"), std::string::npos);

    times->addUpdateTime("qv.rsp_grade", -3);
    // Both times are added after write(), so finding 99 in the file proves that removal saved it;
    // -3 checks that a negative time survives the round trip.
    times->addUpdateTime("qv.rsp_npc", 99);
    GameUpdateTime::removeSelf();
    EXPECT_NE(contents("updatetime.dat").find("<string>99</string>"), std::string::npos);

    times = GameUpdateTime::getInstance();
    EXPECT_EQ(times->getUpdateTime("qv.rsp_npc"), 99);
    EXPECT_EQ(times->getUpdateTime("qv.rsp_grade"), -3);
    EXPECT_EQ(times->getUpdateTime("qv.rsp_head"), 0);
    EXPECT_EQ(times->getUpdateTime(nullptr), 0);
}

TEST_F(GameUpdateTimeTest, LoadsThePackagedFileAndTreatsBadFilesAsEmpty)
{
    putDictionary("updatetime.dat", {{"qv.rsp_articles", "1500000000"}, {"qv.rsp_spirit", ""}});
    GameUpdateTime* times = GameUpdateTime::getInstance();
    EXPECT_EQ(times->getUpdateTime("qv.rsp_articles"), 1500000000);
    EXPECT_EQ(times->getUpdateTime("qv.rsp_spirit"), 0);

    struct Case {
        const char* name;
        const char* file;
        bool logged;
    } cases[] = {
        {"zero bytes", "", false},
        {"not a plist", "garbage", true},
        {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>qv.rsp_npc</key><string>5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removal comes before put(), since saving the old object afterwards could overwrite the
        // bad file under test.
        GameUpdateTime::removeSelf();
        put("updatetime.dat", c.file);
        testsupport::LogCapture log;
        EXPECT_EQ(GameUpdateTime::getInstance()->getUpdateTime("qv.rsp_npc"), 0);
        // A file of zero bytes counts as empty without a word, while text that cannot be parsed
        // must leave a log line.
        EXPECT_EQ(!log.lines().empty(), c.logged);
    }
}
