// Unpacking of resource packages that are already completely on disk, so no transfer runs.
#include "GameAssetsFixture.h"

#include <sys/stat.h>

#include "support/ZipMaker.h"

namespace {

// Nothing listens on port 1; a package that is already complete never connects.
const char* const kUrl = "http://127.0.0.1:1/pack/res_2.zip";

class GameAssetsUnzipTest : public GameAssetsTest {
protected:
    // Unpacks the zip at storage()/res_2.zip and returns the notices.
    std::vector<std::string> unpack()
    {
        std::string zip = storage() + "res_2.zip";
        manager = makeManager(kUrl, "res_2.zip", static_cast<int>(readFile(zip).size()));
        manager->update();
        EXPECT_TRUE(runFrames(*manager));
        return delegate.events;
    }

    std::unique_ptr<GameAssetsManager> manager;
};

TEST_F(GameAssetsUnzipTest, UnpacksWithAndWithoutFolderEntries)
{
    for (bool folders : {true, false}) {
        SCOPED_TRACE(folders ? "with folder entries" : "without folder entries");
        delegate = RecordingDelegate();
        {
            testsupport::ZipMaker zip(storage() + "res_2.zip");
            if (folders) {
                zip.addFolder("pics");
                zip.addFolder("pics/big");
            }
            zip.addFile("pics/big/a.png", packageBytes(20000));
            zip.addFile("top.txt", "top");
            zip.addFile("pics/b.txt", "");
        }
        EXPECT_EQ(unpack(), (std::vector<std::string>{"unzip", "success"}));
        EXPECT_EQ(readFile(storage() + "pics/big/a.png"), packageBytes(20000));
        EXPECT_EQ(readFile(storage() + "top.txt"), "top");
        EXPECT_TRUE(fileExists(storage() + "pics/b.txt"));
        EXPECT_FALSE(fileExists(storage() + "res_2.zip"));
        // Downloaded files now shadow the packaged ones.
        ASSERT_FALSE(engine::FileUtils::getInstance()->getSearchPaths().empty());
        EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front(), storage());
        EXPECT_EQ(engine::FileUtils::getInstance()->fullPathForFilename("top.txt"), storage() + "top.txt");
        struct stat info;
        ASSERT_EQ(stat((storage() + "pics/big").c_str(), &info), 0);
        mode_t mask = umask(0);
        umask(mask);
        EXPECT_EQ(info.st_mode & 0777, 0755u & ~mask);
    }
}

TEST_F(GameAssetsUnzipTest, RefusesEveryEntryThatWouldLeaveTheFolder)
{
    const std::string names[] = {"../x", "/abs",  "pics/../../x",        "pics\\..\\x",
                                 "C:/x", "ok/..", std::string(600, 'n'), "tab\tname"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name.substr(0, 40));
        delegate = RecordingDelegate();
        logs.clear();
        {
            testsupport::ZipMaker zip(storage() + "res_2.zip");
            zip.addFile("first.txt", "1");
            zip.addFile(name, "escaped");
        }
        EXPECT_EQ(unpack(), (std::vector<std::string>{"unzip", "error 7"}));
        // What came before the bad entry stays; the package is deleted for a fresh attempt.
        EXPECT_TRUE(fileExists(storage() + "first.txt"));
        EXPECT_FALSE(fileExists(storage() + "res_2.zip"));
        EXPECT_FALSE(fileExists(m_root.path() + "/x"));
        EXPECT_FALSE(fileExists("/abs"));
        EXPECT_EQ(logs.count("unsafe entry name"), 1);
        for (const std::string& line : logs.lines()) {
            EXPECT_LT(line.size(), 200u);
            EXPECT_EQ(line.find('\t'), std::string::npos);
        }
    }
}

TEST_F(GameAssetsUnzipTest, SkipsNativeLibrariesAndKeepsTheFlagOff)
{
    {
        testsupport::ZipMaker zip(storage() + "res_2.zip");
        zip.addFile("lib/armeabi/libgame.so", "ELF");
        zip.addFile("lib/armeabi/libgame.so.1", "ELF");
        zip.addFile("sounds/click.sound", "not a library");
        zip.addFile("data/conf.sol", "not a library");
    }
    EXPECT_EQ(unpack(), (std::vector<std::string>{"unzip", "success"}));
    EXPECT_FALSE(manager->isSoUpdated());
    EXPECT_FALSE(fileExists(storage() + "lib/armeabi/libgame.so"));
    EXPECT_FALSE(fileExists(storage() + "lib/armeabi/libgame.so.1"));
    EXPECT_EQ(readFile(storage() + "sounds/click.sound"), "not a library");
    EXPECT_EQ(readFile(storage() + "data/conf.sol"), "not a library");
    EXPECT_EQ(logs.count("skipped native library"), 2);
}

TEST_F(GameAssetsUnzipTest, ABadPackageFailsWithItsCodeAndIsDeleted)
{
    struct Case {
        std::string bytes;
        std::string event;
    };
    const Case cases[] = {
        {"PK", "error 4"},
        {"<html><body>502 Bad Gateway</body></html>", "error 4"},
        {std::string("\x01\xff\x7f<html>", 9), "error 4"},
        {"PK\x03\x04 and then garbage that no zip reader accepts", "error 5"},
        {"pxk-zip-lookalike", "error 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        delegate = RecordingDelegate();
        logs.clear();
        ASSERT_TRUE(writeFile(storage() + "res_2.zip", c.bytes));
        EXPECT_EQ(unpack(), (std::vector<std::string>{"unzip", c.event}));
        EXPECT_FALSE(fileExists(storage() + "res_2.zip"));
        for (const std::string& line : logs.lines()) {
            for (char ch : line) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << line;
        }
    }
}

TEST_F(GameAssetsUnzipTest, ACorruptEntryFailsWithCode9)
{
    {
        testsupport::ZipMaker zip(storage() + "res_2.zip");
        zip.addFile("a.bin", packageBytes(50000));
    }
    // Flip bytes inside the compressed data, past the local header.
    std::string bytes = readFile(storage() + "res_2.zip");
    for (size_t i = 200; i < 240; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    ASSERT_TRUE(writeFile(storage() + "res_2.zip", bytes));
    EXPECT_EQ(unpack(), (std::vector<std::string>{"unzip", "error 9"}));
}

TEST_F(GameAssetsUnzipTest, AFileWhereAFolderMustGoFailsWithCode8)
{
    ASSERT_TRUE(writeFile(storage() + "pics", "a file, not a folder"));
    {
        testsupport::ZipMaker zip(storage() + "res_2.zip");
        zip.addFile("pics/a.png", "png");
    }
    EXPECT_EQ(unpack(), (std::vector<std::string>{"unzip", "error 8"}));
    EXPECT_EQ(readFile(storage() + "pics"), "a file, not a folder");
}

TEST(GameAssetsManager, CreatesFoldersWithoutTouchingTheUmask)
{
    testsupport::TempDir dir;
    mode_t previous = umask(0027);
    EXPECT_TRUE(GameAssetsManager::createDirectory((dir.path() + "/a").c_str()));
    EXPECT_TRUE(GameAssetsManager::createDirectory((dir.path() + "/a").c_str()));
    EXPECT_FALSE(GameAssetsManager::createDirectory((dir.path() + "/missing/b").c_str()));
    mode_t during = umask(previous);
    EXPECT_EQ(during, 0027u);
    struct stat info;
    ASSERT_EQ(stat((dir.path() + "/a").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
}

}  // namespace
