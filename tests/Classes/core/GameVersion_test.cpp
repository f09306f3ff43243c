/*
 * Checks what GameVersion reads from version.dat and server.dat, and when it writes. The instance
 * holds its values in memory, so the tests change a file, call removeSelf() and take a new
 * instance to see the change. Values set in memory are lost on removal unless write() ran first.
 * The last test also covers the leftover temporary files of GameUpdateTime, which shares the data
 * folder.
 */
#include "core/GameVersion.h"

#include "core/GameUpdateTime.h"

#include <gtest/gtest.h>

#include "VersionFilesFixture.h"
#include "support/LogCapture.h"

namespace {

class GameVersionTest : public VersionFilesFixture {
protected:
    void TearDown() override
    {
        // The instance would otherwise carry this test's values into the next one, whose folder is
        // a different one.
        GameVersion::removeSelf();
        VersionFilesFixture::TearDown();
    }
};

}  // namespace

TEST_F(GameVersionTest, LoginPortFromServerFile)
{
    // A valid port replaces both defaults, so normal and test become equal: "7000" gives 7000
    // twice. Anything unusable falls back to 11001 and 1001. Only a value or file that is present
    // but wrong is logged; an absent or empty one is not. Zero counts as a valid port.
    struct Case {
        const char* name;
        const char* file;  // null: no server.dat; starting with '<': the raw file; else the "loginport" text
        int normal;
        int test;
        bool logged;
    } cases[] = {
        {"no file", nullptr, 11001, 1001, false},
        {"override", "7000", 7000, 7000, false},
        {"zero", "0", 0, 0, false},
        {"blanks around", " 7000 ", 7000, 7000, false},
        {"empty value", "", 11001, 1001, false},
        {"no such key",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>other</key><string>1</string>"
         "</dict></plist>",
         11001, 1001, false},
        {"integer element",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>loginport</key>"
         "<integer>7001</integer></dict></plist>",
         7001, 7001, false},
        {"not a number", "abc", 11001, 1001, true},
        {"trailing text", "7000x", 11001, 1001, true},
        {"negative", "-5", 11001, 1001, true},
        {"past the port range", "70000", 11001, 1001, true},
        {"zero-byte file", "<", 11001, 1001, false},
        {"malformed file", "<plist><dict><key>loginport", 11001, 1001, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameVersion::removeSelf();
        // Deleting the previous row's file keeps each row independent, whatever their order.
        engine::FileUtils::getInstance()->removeFile(m_data + "server.dat");
        if (c.file && c.file[0] == '<')
            put("server.dat", std::string(c.file) == "<" ? "" : c.file);
        else if (c.file)
            putDictionary("server.dat", {{"loginport", c.file}});
        // The capture opens before the instance is made, so messages logged while loading count as
        // well as those from getLoginPort().
        testsupport::LogCapture log;
        GameVersion* version = GameVersion::getInstance();
        EXPECT_EQ(version->getLoginPort(false), c.normal);
        EXPECT_EQ(version->getLoginPort(true), c.test);
        EXPECT_EQ(!log.lines().empty(), c.logged);
    }
}

TEST_F(GameVersionTest, ReadsTheVersionFileAndFallsBackToAnEmptyOne)
{
    // No version.dat exists yet: a number reads as 0 and a text as empty.
    EXPECT_EQ(GameVersion::getInstance()->getValue("res-version"), 0);
    EXPECT_EQ(GameVersion::getInstance()->getStringValue("res-version"), "");

    putDictionary("version.dat", {{"res-version", "2005"}, {"channel", "abc"}, {"empty", ""}});
    GameVersion::removeSelf();
    GameVersion* version = GameVersion::getInstance();
    EXPECT_EQ(version->getValue("res-version"), 2005);
    EXPECT_EQ(version->getStringValue("res-version"), "2005");
    EXPECT_EQ(version->getStringValue("channel"), "abc");
    EXPECT_EQ(version->getValue("empty"), 0);
    EXPECT_EQ(version->getValue("missing"), 0);
    EXPECT_EQ(version->getValue(nullptr), 0);

    // The last text is well-formed but has an array where a dictionary is expected. All three must
    // hide the 2005 loaded earlier and leave the default login port working.
    for (const char* bad : {"", "not a plist", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"}) {
        SCOPED_TRACE(bad);
        put("version.dat", bad);
        GameVersion::removeSelf();
        EXPECT_EQ(GameVersion::getInstance()->getValue("res-version"), 0);
        EXPECT_EQ(GameVersion::getInstance()->getLoginPort(false), 11001);
    }
}

// Values set in memory reach the file only by write(); removing the object never writes.
TEST_F(GameVersionTest, WriteStoresTheDictionaryAndRemovalDoesNot)
{
    putDictionary("version.dat", {{"res-version", "7"}});
    GameVersion::getInstance()->setValue(3, "three");
    // The numeric key 3 is stored under the text "3". Removal drops it, so the reloaded instance
    // knows nothing of it.
    GameVersion::removeSelf();
    EXPECT_EQ(GameVersion::getInstance()->getStringValue("3"), "");

    GameVersion::getInstance()->setValue(3, "three");
    // A null text is accepted and reads back as empty after the reload.
    GameVersion::getInstance()->setValue(4, nullptr);
    ASSERT_TRUE(GameVersion::getInstance()->write());
    GameVersion::removeSelf();
    GameVersion* version = GameVersion::getInstance();
    EXPECT_EQ(version->getStringValue("3"), "three");
    EXPECT_EQ(version->getStringValue("4"), "");
    // The value that was in the file before is still there, so write() stores the whole dictionary
    // and not just the changed keys.
    EXPECT_EQ(version->getValue("res-version"), 7);
}

TEST_F(GameVersionTest, WriteCreatesTheDataFolderAndAFailedWriteKeepsTheOldFile)
{
    // No put() ran before this, so write() cannot count on a data folder that the test made.
    GameVersion::getInstance()->setValue(1, "first");
    ASSERT_TRUE(GameVersion::getInstance()->write());
    const std::string before = contents("version.dat");
    ASSERT_NE(before.find("first"), std::string::npos);

    GameVersion::getInstance()->setValue(1, "second");
    // Exactly one write is made to fail. The file must then still hold "first", byte for byte, and
    // the failure must be both returned and logged.
    engine::FileUtils::getInstance()->failNextWritesForTesting(1);
    testsupport::LogCapture log;
    EXPECT_FALSE(GameVersion::getInstance()->write());
    EXPECT_EQ(log.count("GameVersion: could not write"), 1);
    EXPECT_EQ(contents("version.dat"), before);
}

// Files written through a temporary sweep the temporaries a process that died mid-write left.
TEST_F(GameVersionTest, StaleTemporariesOfTheVersionAndUpdateTimeFilesAreSweptAtStart)
{
    const std::string names[] = {"version.dat", "updatetime.dat"};
    for (const std::string& name : names) {
        put(name + ".tmp999999999.0", "half a write");  // a process that no longer runs
        put(name + ".tmp1.3", "being written");         // a process that still runs keeps its own
    }
    // Creating each instance is what triggers the sweep of its own file's temporaries. The number
    // after ".tmp" is the process id, and process 1 is running on any Unix-like system, so that
    // file must stay.
    GameVersion::getInstance();
    GameUpdateTime::getInstance();
    auto* files = engine::FileUtils::getInstance();
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(files->isFileExist(m_data + name + ".tmp999999999.0"));
        EXPECT_TRUE(files->isFileExist(m_data + name + ".tmp1.3"));
    }
    // TearDown() here removes only GameVersion, so the second instance has to go before the
    // writable path is dropped.
    GameUpdateTime::removeSelf();
}
