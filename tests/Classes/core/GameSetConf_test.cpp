/*
 * Exercises a settings store that keeps integers in memory and mirrors them to a property list on
 * disk. The first getInstance() reads the file and fills in defaults, each addSetConf() rewrites
 * the whole file, and removeSelf() writes once more before dropping the instance. Most tests
 * therefore prepare the file, create the instance, change something, and then compare memory with
 * what is on disk. Order matters: a file prepared while an old instance is alive would be
 * overwritten when that instance goes.
 */
#include "core/GameSetConf.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Parallel to kDefaults by index: a key added here needs its default at the same position there,
// for example "set_old_version" at index 2 with default 0.
const char* const kKeys[] = {
    "set_music",           "set_soundEffect",         "set_old_version",      "set_is_newversion",
    "set_is_updatafinish", "set_is_uncompressfinish", "set_attack_direction", "set_show_prop0",
    "set_show_prop1",      "set_show_prop2",          "set_show_prop3",       "set_show_prop4",
    "set_show_prop5",      "set_effect_quality"};
const int kDefaults[] = {1, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0};

// Names in the folder without the two dot entries, sorted because readdir promises no order. A
// folder that can't be opened gives an empty list.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            // Copied into a string because the next readdir call may reuse the entry.
            std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Fixture that points the writable folder at a fresh temporary one, so setconf.dat starts out
// missing unless a test writes it.
class GameSetConfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSetConf::removeSelf();
        files()->setWritablePath(m_dir.path());
    }
    void TearDown() override
    {
        // Must come before the file utilities are destroyed and while m_dir still exists, since
        // removing the instance writes the settings a last time.
        GameSetConf::removeSelf();
        engine::FileUtils::destroyInstance();
    }

    static engine::FileUtils* files() { return engine::FileUtils::getInstance(); }
    std::string path() const { return m_dir.file("setconf.dat"); }
    std::string onDisk() const { return files()->getStringFromFile(path()); }
    engine::ValueMap dictionaryOnDisk() const { return engine::Plist::readDictionary(path()); }

    // Creates the instance if there is none, so the file under test has to be in place before this
    // is called.
    void expectDefaults()
    {
        GameSetConf* conf = GameSetConf::getInstance();
        for (size_t i = 0; i < sizeof(kKeys) / sizeof(kKeys[0]); ++i) {
            EXPECT_EQ(conf->getSetConf(kKeys[i]), kDefaults[i]) << kKeys[i];
            EXPECT_TRUE(conf->isExit(kKeys[i])) << kKeys[i];
        }
    }

    testsupport::TempDir m_dir;
};

TEST_F(GameSetConfTest, MissingFileGivesDefaultsWrittenAsDecimalStrings)
{
    expectDefaults();
    engine::ValueMap disk = dictionaryOnDisk();
    // An exact size match rules out extra keys; the loop below then proves that each expected key
    // is there.
    ASSERT_EQ(disk.size(), sizeof(kKeys) / sizeof(kKeys[0]));
    for (size_t i = 0; i < disk.size(); ++i) {
        ASSERT_EQ(disk.count(kKeys[i]), 1u) << kKeys[i];
        EXPECT_EQ(disk[kKeys[i]].getType(), engine::Value::Type::String);
        EXPECT_EQ(disk[kKeys[i]].asString(), std::to_string(kDefaults[i]));
    }
    EXPECT_NE(onDisk().find("<plist version=\"1.0\">"), std::string::npos);
}

TEST_F(GameSetConfTest, ChangesReachTheFileAtOnceAndSurviveAReload)
{
    GameSetConf* conf = GameSetConf::getInstance();
    conf->addSetConf("set_music", 0);
    EXPECT_EQ(dictionaryOnDisk()["set_music"].asString(), "0");
    conf->addSetConf("set_old_version", -12);
    conf->addSetConf("my_own_key", 42);
    EXPECT_EQ(dictionaryOnDisk()["my_own_key"].asString(), "42");

    // Dropping the instance forces the next getInstance() to read the values back from the file
    // instead of from memory.
    GameSetConf::removeSelf();
    conf = GameSetConf::getInstance();
    EXPECT_EQ(conf->getSetConf("set_music"), 0);
    EXPECT_EQ(conf->getSetConf("set_old_version"), -12);
    EXPECT_EQ(conf->getSetConf("my_own_key"), 42);
    EXPECT_EQ(conf->getSetConf("set_soundEffect"), 1);
}

TEST_F(GameSetConfTest, UnknownKeysAndBadValues)
{
    // Four kinds of value: no digits, digits followed by text, an empty string, and a real integer
    // element in place of the decimal string that the store itself writes.
    ASSERT_TRUE(files()->writeFileAtomic(path(),
                                         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                         "<key>set_music</key><string>abc</string>"
                                         "<key>set_attack_direction</key><string>2x</string>"
                                         "<key>set_soundEffect</key><string></string>"
                                         "<key>set_effect_quality</key><integer>2</integer>"
                                         "</dict></plist>"));
    GameSetConf* conf = GameSetConf::getInstance();
    // Not a number: 0, but present. Leading digits count. Empty: the default.
    EXPECT_EQ(conf->getSetConf("set_music"), 0);
    EXPECT_TRUE(conf->isExit("set_music"));
    EXPECT_EQ(conf->getSetConf("set_attack_direction"), 2);
    EXPECT_EQ(conf->getSetConf("set_soundEffect"), 1);
    EXPECT_EQ(conf->getSetConf("set_effect_quality"), 2);
    // An unknown key reads 0, the same as a stored 0, so only isExit() tells the two apart.
    EXPECT_EQ(conf->getSetConf("no_such_key"), 0);
    EXPECT_FALSE(conf->isExit("no_such_key"));
    EXPECT_EQ(conf->getSetConf(nullptr), 0);
    EXPECT_FALSE(conf->isExit(nullptr));
}

TEST_F(GameSetConfTest, KeysMissingFromTheFileTakeDefaultsInMemoryUntilTheNextChange)
{
    ASSERT_TRUE(files()->writeFileAtomic(path(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">"
                                                 "<dict><key>set_music</key><string>0</string></dict></plist>"));
    // Loading a readable file must not rewrite it, even though defaults were added in memory; the
    // bytes are compared again after the reads.
    const std::string before = onDisk();
    GameSetConf* conf = GameSetConf::getInstance();
    EXPECT_EQ(conf->getSetConf("set_effect_quality"), 0);
    EXPECT_TRUE(conf->isExit("set_effect_quality"));
    EXPECT_EQ(conf->getSetConf("set_music"), 0);
    EXPECT_EQ(onDisk(), before);

    // One change writes the full set, so the default for "set_effect_quality" reaches the file
    // although only "set_soundEffect" was touched.
    conf->addSetConf("set_soundEffect", 0);
    engine::ValueMap disk = dictionaryOnDisk();
    EXPECT_EQ(disk["set_effect_quality"].asString(), "0");
    EXPECT_EQ(disk["set_music"].asString(), "0");
    EXPECT_EQ(disk["set_soundEffect"].asString(), "0");
}

// A file cut short by a crash of an older build, or not a property list at all, loses nothing more than it
// already lost: every setting reads its default and the next change writes a whole file.
TEST_F(GameSetConfTest, ZeroByteOrMalformedFileGivesDefaults)
{
    // In order: an empty file, one cut off inside a key, bytes that are not XML, and a well-formed
    // list whose root is an array instead of a dictionary.
    const char* const contents[] = {"", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>set_mu",
                                    "\x01\x02garbage", "<plist version=\"1.0\"><array/></plist>"};
    for (const char* text : contents) {
        SCOPED_TRACE(testing::Message() << "file: \"" << text << "\"");
        // Has to precede the write below: the instance left from the previous round saves itself
        // on removal and would replace the bad contents.
        GameSetConf::removeSelf();
        ASSERT_TRUE(files()->writeFileAtomic(path(), text));
        testsupport::LogCapture log;
        expectDefaults();
        GameSetConf::getInstance()->addSetConf("set_music", 0);
        engine::ValueMap disk = dictionaryOnDisk();
        EXPECT_EQ(disk.size(), sizeof(kKeys) / sizeof(kKeys[0]));
        EXPECT_EQ(disk["set_music"].asString(), "0");
        EXPECT_EQ(disk["set_is_updatafinish"].asString(), "1");
    }
}

TEST_F(GameSetConfTest, FailedWriteKeepsTheOldFileAndTheValueInMemory)
{
    GameSetConf* conf = GameSetConf::getInstance();
    conf->addSetConf("set_music", 0);
    const std::string before = onDisk();
    testsupport::LogCapture log;
    // Makes just the next write fail, which is the one inside the addSetConf() call that follows.
    files()->failNextWritesForTesting(1);
    conf->addSetConf("set_music", 1);
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(conf->getSetConf("set_music"), 1);
    EXPECT_GE(log.lines().size(), 1u);
}

// The last write goes to the file that was read, even when the writable folder has changed since.
TEST_F(GameSetConfTest, RemoveSelfWritesOneLastTimeToTheFileItRead)
{
    EXPECT_EQ(GameSetConf::getInstance()->getPath(), path());
    // With the file deleted, a full dictionary found afterwards can only come from the write that
    // removeSelf() makes.
    ASSERT_TRUE(files()->removeFile(path()));
    files()->setWritablePath(m_dir.file("elsewhere"));
    GameSetConf::removeSelf();
    EXPECT_EQ(dictionaryOnDisk().size(), sizeof(kKeys) / sizeof(kKeys[0]));
    EXPECT_FALSE(files()->isFileExist(m_dir.file("elsewhere/setconf.dat")));
}

}  // namespace

TEST_F(GameSetConfTest, TemporariesOfAWriterKilledMidWriteAreRemovedAtTheNextStart)
{
    GameSetConf::getInstance()->addSetConf("set_music", 0);
    // Dropped before forking so that each child builds its own instance and goes through the
    // start-up path itself.
    GameSetConf::removeSelf();
    int stale = 0;
    // Ten rounds with waits from 20 to 83 ms, so that the kills land at different points of a
    // write.
    for (int kill = 0; kill < 10; ++kill) {
        pid_t pid = fork();
        if (pid == 0) {
            GameSetConf* conf = GameSetConf::getInstance();
            // Never returns, so the child can't fall through into the rest of the test; it ends
            // only by the signal.
            for (int i = 0;; ++i) conf->addSetConf("set_effect_quality", i);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + 7 * kill));
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waiting makes sure the child is gone before the folder is counted, and reaps it, since
        // an unreaped process still holds its pid.
        waitpid(pid, &status, 0);
        // Everything except setconf.dat itself. Assigned and not summed, because only what remains
        // after the last kill is there for the start below to clean.
        stale = static_cast<int>(filesIn(m_dir.path()).size()) - 1;
    }
    // A live writer's temporary would be kept: this process's parent stands in for one.
    const std::string live = path() + ".tmp" + std::to_string(getppid()) + ".0";
    ASSERT_TRUE(files()->writeFileAtomic(live, "another writer"));
    testsupport::LogCapture logs;
    GameSetConf* conf = GameSetConf::getInstance();
    EXPECT_EQ(filesIn(m_dir.path()),
              (std::vector<std::string>{"setconf.dat", "setconf.dat.tmp" + std::to_string(getppid()) + ".0"}));
    // One log line covers the whole clean-up however many files went, and there is none when the
    // last kill left nothing behind.
    EXPECT_EQ(logs.count("stale temporary files"), stale > 0 ? 1 : 0);
    // Every write was whole: the file reads with the values it had.
    EXPECT_EQ(conf->getSetConf("set_music"), 0);
    // How far the counter got depends on timing, so only its lower bound can be checked.
    EXPECT_GE(conf->getSetConf("set_effect_quality"), 0);
}
