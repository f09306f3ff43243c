/*
 * Checks that settings reach disk when flushed and not before, and that a bad file or a failed
 * write does no further harm. Each test gets its own temporary directory and fresh singletons, and
 * reload() stands in for a restart by building the settings again from the file.
 */
#include "engine/platform/StoredSettings.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::FileUtils;
using engine::StoredSettings;

class StoredSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StoredSettings::destroyInstance();
        FileUtils::destroyInstance();
        // Has to come before the first use of StoredSettings, whose file lies in this directory.
        FileUtils::getInstance()->setWritablePath(dir.path());
    }
    void TearDown() override
    {
        StoredSettings::destroyInstance();
        FileUtils::destroyInstance();
    }
    // Drops the loaded settings and reads the file again, as the next run would.
    StoredSettings* reload()
    {
        // Pointers from an earlier getInstance() are dead after this, so callers must take the
        // returned one.
        StoredSettings::destroyInstance();
        return StoredSettings::getInstance();
    }
    testsupport::TempDir dir;
};

TEST_F(StoredSettingsTest, ValuesSurviveAFlushAndDeletedKeysAreGone)
{
    StoredSettings* s = StoredSettings::getInstance();
    EXPECT_EQ(s->getStringForKey("UserName"), "");
    EXPECT_EQ(s->getIntegerForKey("accountType", -1), -1);
    // The characters <, > and & are markup in a plist, so they have to be escaped on writing and
    // restored on reading.
    s->setStringForKey("UserName", "player<1>&");
    s->setIntegerForKey("accountType", 2);
    s->setBoolForKey("muted", true);
    s->setStringForKey("PassWord", "old");
    s->deleteValueForKey("PassWord");
    ASSERT_TRUE(s->flush());

    s = reload();
    EXPECT_EQ(s->getStringForKey("UserName"), "player<1>&");
    EXPECT_EQ(s->getIntegerForKey("accountType"), 2);
    EXPECT_EQ(s->getStringForKey("accountType"), "2");
    EXPECT_TRUE(s->getBoolForKey("muted"));
    EXPECT_FALSE(s->hasKey("PassWord"));
    EXPECT_EQ(s->getFilePath(), dir.file("settings.plist"));
}

TEST_F(StoredSettingsTest, UnflushedChangesAreNotStored)
{
    StoredSettings::getInstance()->setStringForKey("UserName", "x");
    EXPECT_FALSE(reload()->hasKey("UserName"));
}

TEST_F(StoredSettingsTest, MalformedFileGivesEmptySettingsAndOneLogLine)
{
    // Cut off inside a key element, so the parser meets the end of the file too early.
    ASSERT_TRUE(FileUtils::getInstance()->writeFileAtomic(dir.file("settings.plist"), "<plist><dict><key>a"));
    testsupport::LogCapture capture;
    StoredSettings* s = reload();
    EXPECT_FALSE(s->hasKey("a"));
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST_F(StoredSettingsTest, FailedFlushKeepsThePreviousFile)
{
    StoredSettings* s = StoredSettings::getInstance();
    s->setStringForKey("UserName", "first");
    ASSERT_TRUE(s->flush());
    s->setStringForKey("UserName", "second");
    // Makes just the next write fail. The reload then drops "second" from memory and must find
    // "first" on disk.
    FileUtils::getInstance()->failNextWritesForTesting(1);
    testsupport::LogCapture capture;
    EXPECT_FALSE(s->flush());
    EXPECT_EQ(reload()->getStringForKey("UserName"), "first");
}
