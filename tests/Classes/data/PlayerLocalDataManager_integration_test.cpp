/*
 * Checks the buff, prop and effect-order tables that a singleton loads from a SQLite file, and the
 * marks for new heads that it holds in memory. Each test works in its own temporary directory, set
 * as the versioned writable path, and writes its tables there before asking the manager to load
 * them. The singleton is removed after each test, so neither rows nor marks pass from one to the
 * next.
 */
#include "data/PlayerLocalDataManager.h"

#include "data/SQLiteDB.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"
#include "support/VersionedWritablePath.h"

#include <string>
#include <vector>

namespace {

class PlayerLocalDataManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::useVersionedWritablePath(m_dir.path());
        // SQLite can create a database file but not the directories above it, so this one must
        // exist before exec opens the file.
        engine::FileUtils::getInstance()->createDirectory(m_dir.path() + "/1203/data/", 0700);
    }
    void TearDown() override
    {
        PlayerLocalDataManager::removeSelf();
        testsupport::dropVersionedWritablePath();
    }
    // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed but
    // keeps running.
    void exec(const std::string& sql)
    {
        SQLiteDB db;
        ASSERT_TRUE(db.open((m_dir.path() + "/1203/data/localdata.db").c_str(), true));
        ASSERT_TRUE(db.exec(sql.c_str())) << sql;
    }
    void fillFile()
    {
        // The rows include the awkward cases: a NULL sound, a NULL description, and two props of
        // type 1 with one of type 2 between them.
        exec("CREATE TABLE tBuff(fId INTEGER PRIMARY KEY, fBuff INTEGER, fFile TEXT, fPositionType INTEGER, fSound "
             "TEXT);"
             "INSERT INTO tBuff VALUES(1, 4, 'burn', 2, NULL), (2, 8, 'freeze', 1, 'ice');"
             "CREATE TABLE fPropInfo(fId INTEGER PRIMARY KEY, fProptype INTEGER, fName TEXT, fEffectid INTEGER, "
             "fIcon TEXT, fDesc TEXT, fShowtype INTEGER, fShowVaule INTEGER, fDesc1 TEXT);"
             "INSERT INTO fPropInfo VALUES(10, 1, 'heal', 501, 'i1', 'd1', 1, 2, 'x'), "
             "(11, 2, 'speed', 502, 'i2', NULL, 0, 0, NULL), (12, 1, 'shield', 503, 'i3', 'd3', -1, 0, 'z');"
             "CREATE TABLE tEffectZOrder(fId INTEGER PRIMARY KEY, fEffectFile TEXT, fZorder INTEGER);"
             "INSERT INTO tEffectZOrder VALUES(1, 'fx/ground.plist', 0), (2, 'fx/sky.plist', 9);");
    }

    testsupport::TempDir m_dir;
};

TEST_F(PlayerLocalDataManagerTest, TablesLoadOnceEachAndLookupsFollowTableOrder)
{
    fillFile();
    PlayerLocalDataManager* local = PlayerLocalDataManager::getInstance();
    local->initDefault();
    local->initDefault();  // a second load has exactly the table's rows
    ASSERT_EQ(local->getBuffsCount(), 2);
    // The key is the fBuff column, not the row's fId: 8 finds row 2 and 4 finds row 1.
    EXPECT_EQ(local->getBuffByBuffId(8)->file, "freeze");
    // A NULL text column is read as an empty string.
    EXPECT_EQ(local->getBuffByBuffId(4)->sound, "");
    EXPECT_EQ(local->getBuffByIndex(2), nullptr);
    ASSERT_EQ(local->getPropsCount(), 3);
    EXPECT_EQ(local->getPropByEffectId(502)->id, 11);
    EXPECT_EQ(local->getPropById(11)->desc, "");
    // The counter starts from fShowVaule, which is 2 in this row.
    EXPECT_EQ(local->getPropById(10)->showleft, 2);

    // The vector starts with a null entry to show that the call replaces its contents. Props 10
    // and 12 are of type 1, so in table order "shield" is at index 1; had the old entry stayed,
    // the size would be 3.
    std::vector<QuorGameLocalObjPropInfo*> props = {nullptr};
    local->getPropByPropType(PROP_TYPE_1, props);
    ASSERT_EQ(props.size(), 2u);
    EXPECT_EQ(props[1]->name, "shield");
    // No row has type 3, and the two props from the previous call must be gone as well.
    local->getPropByPropType(PROP_TYPE_3, props);
    EXPECT_TRUE(props.empty());

    // The counter is spoiled on purpose, so that the 2 read afterwards can only have come from the
    // reset.
    local->getPropById(10)->showleft = -1;
    local->clearPropShow();
    EXPECT_EQ(local->getPropById(10)->showleft, 2);

    // A listed file gives its order, 0 included; any other (or none) gives 1.
    EXPECT_EQ(local->getEffectZorder("fx/ground.plist"), 0);
    EXPECT_EQ(local->getEffectZorder("fx/sky.plist"), 9);
    // The path is compared with case, so "Sky" does not match the listed "sky" and gets the
    // default.
    EXPECT_EQ(local->getEffectZorder("fx/Sky.plist"), 1);
    EXPECT_EQ(local->getEffectZorder(nullptr), 1);
}

TEST_F(PlayerLocalDataManagerTest, APropOfAnUnknownTypeIsLeftOutAndTheOthersLoad)
{
    // Types 2604 and 0 both fall outside the known range and their rows are skipped; type 3 after
    // them still loads, so a bad row does not end the reading.
    exec("CREATE TABLE fPropInfo(fId INTEGER PRIMARY KEY, fProptype INTEGER, fName TEXT, fEffectid INTEGER, "
         "fIcon TEXT, fDesc TEXT, fShowtype INTEGER, fShowVaule INTEGER, fDesc1 TEXT);"
         "INSERT INTO fPropInfo VALUES(10, 2604, 'odd', 501, 'i1', 'd1', 1, 2, 'x'), "
         "(11, 0, 'none', 502, 'i2', NULL, 0, 0, NULL), (12, 3, 'trap', 503, 'i3', 'd3', 0, 0, 'z');");
    PlayerLocalDataManager* local = PlayerLocalDataManager::getInstance();
    // Only the prop table is loaded here, which is why the file needs no other.
    local->loadPropInfoDB();
    ASSERT_EQ(local->getPropsCount(), 1);
    EXPECT_EQ(local->getPropById(12)->name, "trap");
    EXPECT_EQ(local->getPropById(10), nullptr);
}

TEST_F(PlayerLocalDataManagerTest, MissingFileGivesEmptyTablesAndTheDefaultOrder)
{
    // SetUp made the directory but no database was written, so every load has to cope with a file
    // that is not there.
    PlayerLocalDataManager* local = PlayerLocalDataManager::getInstance();
    local->initDefault();
    EXPECT_EQ(local->getBuffsCount(), 0);
    EXPECT_EQ(local->getPropsCount(), 0);
    EXPECT_EQ(local->getPropById(10), nullptr);
    EXPECT_EQ(local->getEffectZorder("fx/ground.plist"), 1);
}

TEST_F(PlayerLocalDataManagerTest, NewSpriteMarksAreSetOnceAndLiveWithTheManager)
{
    PlayerLocalDataManager* local = PlayerLocalDataManager::getInstance();
    // An id of -1 asks whether any head at all is marked.
    EXPECT_FALSE(local->hasNewHeadById(-1));
    local->appendNewHead(5);
    local->appendNewHead(5);
    local->appendNewHead(6);
    EXPECT_TRUE(local->hasNewHeadById(5));
    // Head 5 was marked twice, yet one removal clears it: marks form a set, not a count. Head 6
    // keeps the -1 query true.
    local->removeNewHead(5);
    EXPECT_FALSE(local->hasNewHeadById(5));
    EXPECT_TRUE(local->hasNewHeadById(-1));
    local->removeNewHead(6);
    // Removing an id that was not marked does nothing.
    local->removeNewHead(42);
    EXPECT_FALSE(local->hasNewHeadById(-1));
    local->appendNewHead(7);
    // Marks are not saved: the next getInstance builds a new manager that knows nothing of head 7.
    PlayerLocalDataManager::removeSelf();
    EXPECT_FALSE(PlayerLocalDataManager::getInstance()->hasNewHeadById(7));
}

}  // namespace
