// The settings file: defaults, loading, immediate atomic writes, and damaged or empty files.
#include "core/GameSetConf.h"

#include <gtest/gtest.h>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

class GameSetConfTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GameSetConf::removeSelf();
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(dir.path() + "/");
    }
    void TearDown() override
    {
        GameSetConf::removeSelf();
        engine::FileUtils::destroyInstance();
    }

    std::string file() const { return dir.file("setconf.dat"); }
    engine::ValueMap onDisk() const { return engine::Plist::readDictionary(file()); }
    void put(const std::string& text) { ASSERT_TRUE(engine::FileUtils::getInstance()->writeFileAtomic(file(), text)); }

    testsupport::TempDir dir;
};

}  // namespace

TEST_F(GameSetConfTest, MissingFileIsWrittenWithEveryDefault)
{
    GameSetConf* conf = GameSetConf::getInstance();
    EXPECT_EQ(conf->getSetConf("set_music"), 1);
    EXPECT_EQ(conf->getSetConf("set_soundEffect"), 1);
    EXPECT_EQ(conf->getSetConf("set_effect_quality"), 0);
    engine::ValueMap disk = onDisk();
    EXPECT_EQ(disk.size(), 14u);
    EXPECT_EQ(disk["set_is_uncompressfinish"].asString(), "1");
    EXPECT_EQ(disk["set_show_prop5"].asString(), "0");
    EXPECT_EQ(disk["set_music"].getType(), engine::Value::Type::String);
}

TEST_F(GameSetConfTest, ChangesAreOnDiskAtOnce)
{
    GameSetConf* conf = GameSetConf::getInstance();
    conf->addSetConf("set_music", 0);
    EXPECT_EQ(onDisk()["set_music"].asString(), "0");
    conf->addSetConf("not_in_the_table", -7);
    EXPECT_EQ(onDisk()["not_in_the_table"].asString(), "-7");
    EXPECT_EQ(conf->getSetConf("not_in_the_table"), -7);
    EXPECT_EQ(conf->getSetConf("never_set"), 0);
    EXPECT_FALSE(conf->isExit("never_set"));
    EXPECT_TRUE(conf->isExit("set_music"));

    GameSetConf::removeSelf();
    EXPECT_EQ(GameSetConf::getInstance()->getSetConf("set_music"), 0);
}

TEST_F(GameSetConfTest, MissingKeysReadAsDefaultsWithoutRewriting)
{
    put("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>set_music</key><string>0</string><key>set_soundEffect</key><string>abc</string>"
        "<key>set_attack_direction</key><string></string></dict></plist>\n");
    GameSetConf* conf = GameSetConf::getInstance();
    EXPECT_EQ(conf->getSetConf("set_music"), 0);
    EXPECT_EQ(conf->getSetConf("set_soundEffect"), 0);  // not a number
    EXPECT_EQ(conf->getSetConf("set_effect_quality"), 0);
    EXPECT_EQ(conf->getSetConf("set_is_updatafinish"), 1);
    EXPECT_EQ(conf->getSetConf("set_attack_direction"), 0);  // empty: the default
    EXPECT_EQ(onDisk().count("set_effect_quality"), 0u);
    conf->addSetConf("set_old_version", 3);
    EXPECT_EQ(onDisk()["set_effect_quality"].asString(), "0");
    EXPECT_EQ(onDisk()["set_soundEffect"].asString(), "abc");
}

TEST_F(GameSetConfTest, EmptyOrDamagedFilesGiveDefaults)
{
    for (const char* text : {"", "<plist><dict><key>set_music</key>", "\x01\x02 not xml at all"}) {
        GameSetConf::removeSelf();
        put(text);
        testsupport::LogCapture log;
        GameSetConf* conf = GameSetConf::getInstance();
        EXPECT_EQ(conf->getSetConf("set_music"), 1) << text;
        EXPECT_EQ(conf->getSetConf("set_is_newversion"), 1) << text;
        conf->addSetConf("set_effect_quality", 2);
        EXPECT_EQ(onDisk()["set_effect_quality"].asString(), "2") << text;
        EXPECT_EQ(onDisk()["set_music"].asString(), "1") << text;
    }
}

TEST_F(GameSetConfTest, FailedWriteKeepsTheOldFile)
{
    GameSetConf* conf = GameSetConf::getInstance();
    conf->addSetConf("set_music", 0);
    testsupport::LogCapture log;
    engine::FileUtils::getInstance()->failNextWritesForTesting(1);
    conf->addSetConf("set_music", 1);
    EXPECT_EQ(onDisk()["set_music"].asString(), "0");
    EXPECT_EQ(onDisk().size(), 14u);
    EXPECT_EQ(log.count("GameSetConf: cannot write"), 1);
    EXPECT_EQ(conf->getSetConf("set_music"), 1);
}
