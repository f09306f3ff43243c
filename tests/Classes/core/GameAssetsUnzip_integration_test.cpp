// Unpacking of resource packages that are already completely on disk, so no transfer runs.
#include "GameAssetsFixture.h"

#include "core/GameAssetsStaging.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "support/ZipMaker.h"

namespace {

// Nothing listens on port 1; a package that is already complete never connects.
const char* const kUrl = "http://127.0.0.1:1/pack/res_2.zip";

// Tests that need other limits or a prepared folder build the manager themselves; the others go
// through unpack() and compare the notices it returns.
class GameAssetsUnzipTest : public GameAssetsTest {
protected:
    // Unpacks the zip at storage()/res_2.zip and returns the notices.
    std::vector<std::string> unpack()
    {
        std::string zip = storage() + "res_2.zip";
        // The expected size is taken from the file itself, so even a damaged package counts as
        // fully downloaded and goes on to the unpack.
        manager = makeManager(kUrl, "res_2.zip", static_cast<int>(readFile(zip).size()));
        manager->update();
        // EXPECT rather than ASSERT, because a fatal assertion can not be used in a function that
        // returns a value.
        EXPECT_TRUE(runFrames(*manager));
        // Returned as a copy. Tests that loop assign a fresh delegate before each case, so that
        // the list covers one run.
        return delegate.events;
    }

    // Every path below the test's folder, relative to it, so that anything left behind shows.
    std::vector<std::string> everything() const
    {
        std::vector<std::string> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root.path()))
            paths.push_back(entry.path().lexically_relative(m_root.path()).generic_string());
        // Directory iteration has no specified order; sorting is what lets a test compare the
        // result with a fixed list.
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Kept as a member so that a test can still query it after unpack(). As a member of the
    // derived class it is destroyed before the delegate and the folder in the base.
    std::unique_ptr<GameAssetsManager> manager;
};

// The little-endian 32-bit field at `at`.
void putLe32(std::string& bytes, size_t at, uint32_t value)
{
    // Lowest byte first: 3000 is 0x0BB8 and is stored as B8 0B 00 00. The four bytes must already
    // exist, since nothing here grows the string.
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

uint32_t getLe32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    // Starts at the highest byte, so B8 0B 00 00 gives back 3000. Without the cast to unsigned
    // char, a byte such as B8 could be sign-extended and overwrite the upper bits.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Changes the uncompressed size that both headers of the zip's only entry give.
std::string withDeclaredSize(std::string zip, int64_t delta)
{
    // The first match of each signature is taken, which is why the zip must hold a single entry.
    // If either header is missing the zip comes back unchanged.
    size_t local = zip.find("PK\x03\x04");
    size_t central = zip.find("PK\x01\x02");
    if (local == std::string::npos || central == std::string::npos) return zip;
    // In the zip format the uncompressed size is at offset 22 of the local header and 24 of the
    // central one. The sum is done in 64 bits, so a delta of -10 turns 3000 into 2990. The
    // compressed size and the CRC keep their values.
    putLe32(zip, local + 22, static_cast<uint32_t>(getLe32(zip, local + 22) + delta));
    putLe32(zip, central + 24, static_cast<uint32_t>(getLe32(zip, central + 24) + delta));
    return zip;
}

// The bad entry sits between two good ones. An unpack that wrote straight into the store would
// already have replaced a.txt by the time it failed.
TEST_F(GameAssetsUnzipTest, AFailingPackageLeavesTheOldResourcesUntouched)
{
    struct Case {
        const char* what;
        // Adds the offending entry, between a.txt and d.txt.
        std::function<void(testsupport::ZipMaker&)> middle;
        std::string event;
    };
    // The 5000 bytes exceed the 4096 set below for one entry. The last case needs c.txt to be a
    // folder, while the store already holds a file of that name.
    const Case cases[] = {
        {"an unsafe name", [](testsupport::ZipMaker& zip) { zip.addFile("../b.txt", "escaped"); }, "error 7"},
        {"a file too large", [](testsupport::ZipMaker& zip) { zip.addFile("b.txt", std::string(5000, 'b')); },
         "error 9"},
        {"a folder where a file is", [](testsupport::ZipMaker& zip) { zip.addFolder("c.txt/inner"); }, "error 8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate = RecordingDelegate();
        ASSERT_TRUE(writeFile(storage() + "a.txt", "old a"));
        ASSERT_TRUE(writeFile(storage() + "c.txt", "old c"));
        {
            // The writer goes out of scope before the package is read back for its size.
            testsupport::ZipMaker zip(storage() + "res_2.zip");
            zip.addFile("a.txt", "new a");
            c.middle(zip);
            zip.addFile("d.txt", "new d");
        }
        std::string zip = storage() + "res_2.zip";
        manager = makeManager(kUrl, "res_2.zip", static_cast<int>(readFile(zip).size()));
        // The limits have to be set between making the manager and update(), so unpack() can not
        // be used here. The total of 1 MiB is far above what these packages hold, which leaves the
        // per-entry limit as the one that matters.
        manager->setUnpackLimits(4096, 1 << 20);
        manager->update();
        ASSERT_TRUE(runFrames(*manager));
        EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", c.event}));
        EXPECT_EQ(readFile(storage() + "a.txt"), "old a");
        EXPECT_EQ(readFile(storage() + "c.txt"), "old c");
        // The full listing also proves that the package, the staging folder beside the store and
        // its marker are gone.
        EXPECT_EQ(everything(), (std::vector<std::string>{"store", "store/a.txt", "store/c.txt"}));
    }
}

TEST_F(GameAssetsUnzipTest, RefusesPackagesPastTheSizeLimitsWithNothingLeftBehind)
{
    struct Case {
        const char* what;
        // Zero means that setUnpackLimits is not called and the defaults stay in force.
        uint64_t perEntry;
        uint64_t total;
        std::vector<std::pair<std::string, size_t>> entries;  // name, bytes of zeros
    };
    // In the second case 999 fits under 1000 and 1001 does not. In the third no entry is larger
    // than 1000, but the running sum goes 1000, 2000, 3000 and passes 2500 at the last one.
    const Case cases[] = {
        // The default limits, against one entry that deflates from 80 MiB to about 80 KiB.
        {"a zip bomb", 0, 0, {{"pics/a.png", 80u << 20}}},
        {"one entry past its limit", 1000, 100000, {{"a.bin", 999}, {"b.bin", 1001}}},
        {"entries past the total", 1000, 2500, {{"a.bin", 1000}, {"b.bin", 1000}, {"c.bin", 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delegate = RecordingDelegate();
        logs.clear();
        {
            testsupport::ZipMaker zip(storage() + "res_2.zip");
            for (const auto& entry : c.entries) zip.addFile(entry.first, std::string(entry.second, '\0'));
        }
        std::string zip = storage() + "res_2.zip";
        manager = makeManager(kUrl, "res_2.zip", static_cast<int>(readFile(zip).size()));
        if (c.perEntry) manager->setUnpackLimits(c.perEntry, c.total);
        manager->update();
        ASSERT_TRUE(runFrames(*manager));
        EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "error 9"}));
        // One line per refused package; the logs are cleared for each case so that the count is
        // its own.
        EXPECT_EQ(logs.count("over the limit"), 1);
        EXPECT_EQ(everything(), (std::vector<std::string>{"store"}));
    }
}

TEST_F(GameAssetsUnzipTest, RefusesAnEntryWhoseSizeDiffersFromTheArchive)
{
    // The entry really holds 3000 bytes, so the headers claim 3010 in the first round and 2990 in
    // the second.
    for (int64_t delta : {10, -10}) {
        SCOPED_TRACE(delta);
        delegate = RecordingDelegate();
        logs.clear();
        {
            testsupport::ZipMaker zip(storage() + "res_2.zip");
            zip.addFile("a.bin", packageBytes(3000));
        }
        std::string zip = withDeclaredSize(readFile(storage() + "res_2.zip"), delta);
        ASSERT_TRUE(writeFile(storage() + "res_2.zip", zip));
        // The size fields are overwritten in place, so the file keeps its length and still counts
        // as complete.
        manager = makeManager(kUrl, "res_2.zip", static_cast<int>(zip.size()));
        manager->update();
        ASSERT_TRUE(runFrames(*manager));
        EXPECT_EQ(delegate.events, (std::vector<std::string>{"unzip", "error 9"}));
        EXPECT_EQ(everything(), (std::vector<std::string>{"store"}));
    }
    // A longer declared size is caught by the size check; a shorter one by the CRC at its end.
    EXPECT_EQ(logs.count("can not read zip file"), 1);
}

TEST_F(GameAssetsUnzipTest, WhatAnInterruptedUnpackLeftIsDealtWithAtTheNextStart)
{
    // The staging folder and its marker are siblings of the store, so a partial unpack does not
    // mix with the installed files.
    const std::string staging = m_root.path() + "/store.unpack/";
    const std::string marker = m_root.path() + "/store.unpack.whole";
    struct Case {
        const char* what;
        bool marked;            // the unpack had come out whole and its move was under way
        std::string expectedA;  // store/a.txt afterwards
    };
    const Case cases[] = {
        {"cut short while unpacking", false, "old a"},
        {"cut short while moving into place", true, "new a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        logs.clear();
        ASSERT_TRUE(writeFile(storage() + "a.txt", "old a"));
        ASSERT_TRUE(GameAssetsManager::createDirectory(staging.c_str()));
        // createDirectory makes one level at a time, so the staging folder has to come first.
        ASSERT_TRUE(GameAssetsManager::createDirectory((staging + "pics").c_str()));
        ASSERT_TRUE(writeFile(staging + "a.txt", "new a"));
        ASSERT_TRUE(writeFile(staging + "pics/b.png", "new b"));
        if (c.marked) {
            ASSERT_TRUE(writeFile(marker, ""));
        }

        // The marker decides the outcome. Without it the staged files may be incomplete and are
        // thrown away; with it they are known to be whole, so the move is finished, including
        // pics, which the store does not have yet.
        GameAssetsManager::recoverUnpack(storage());
        EXPECT_EQ(readFile(storage() + "a.txt"), c.expectedA);
        EXPECT_EQ(fileExists(storage() + "pics/b.png"), c.marked);
        EXPECT_FALSE(fileExists(staging));
        EXPECT_FALSE(fileExists(marker));
        EXPECT_EQ(logs.count(c.marked ? "finishing the move" : "removed the unfinished unpack"), 1);
        // Only the marked case creates this folder. remove_all accepts a missing one, and clearing
        // it keeps the cases independent of their order.
        std::filesystem::remove_all(storage() + "pics");
    }
    // A downloader made for the folder recovers it too, before its first unpack.
    ASSERT_TRUE(GameAssetsManager::createDirectory(staging.c_str()));
    ASSERT_TRUE(writeFile(staging + "a.txt", "half"));
    // No update() follows: making the manager is enough to trigger the recovery.
    manager = makeManager(kUrl, "res_2.zip", 100);
    EXPECT_FALSE(fileExists(staging));
    // This is the text the marked case installed. The staged "half" had no marker, so it was
    // discarded.
    EXPECT_EQ(readFile(storage() + "a.txt"), "new a");
}

TEST_F(GameAssetsUnzipTest, UnpacksWithAndWithoutFolderEntries)
{
    // The second round unpacks over the files of the first, so it also covers replacing installed
    // files. Its folders have to be derived from the entry paths.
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
        // Relies on packageBytes giving the same bytes for the same length on each call.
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
        // The umask can be read only by setting it, so it is put back at once.
        mode_t mask = umask(0);
        umask(mask);
        // The folder must honour the process mask: with 0022 the result is 0755, with 0027 it is
        // 0750.
        EXPECT_EQ(info.st_mode & 0777, 0755u & ~mask);
    }
}

TEST_F(GameAssetsUnzipTest, RefusesEveryEntryThatWouldLeaveTheFolder)
{
    // Not all of these climb out. "ok/.." resolves to the folder itself, and the overlong name and
    // the one with a tab stay inside, yet they are refused with the same code.
    const std::string names[] = {"../x", "/abs",  "pics/../../x",        "pics\\..\\x",
                                 "C:/x", "ok/..", std::string(600, 'n'), "tab\tname"};
    for (const std::string& name : names) {
        // Cut to 40 characters so that the 600-character name does not flood a failure message.
        SCOPED_TRACE(name.substr(0, 40));
        delegate = RecordingDelegate();
        logs.clear();
        {
            testsupport::ZipMaker zip(storage() + "res_2.zip");
            zip.addFile("first.txt", "1");
            zip.addFile(name, "escaped");
        }
        EXPECT_EQ(unpack(), (std::vector<std::string>{"unzip", "error 7"}));
        // Nothing of the package is installed, not even what came before the bad entry; the package
        // is deleted for a fresh attempt.
        EXPECT_FALSE(fileExists(storage() + "first.txt"));
        EXPECT_FALSE(fileExists(m_root.path() + "/store.unpack"));
        EXPECT_FALSE(fileExists(storage() + "res_2.zip"));
        // Seen from the store or from the staging folder beside it, both "../x" and "pics/../../x"
        // resolve to this path.
        EXPECT_FALSE(fileExists(m_root.path() + "/x"));
        EXPECT_FALSE(fileExists("/abs"));
        EXPECT_EQ(logs.count("unsafe entry name"), 1);
        // The entry name ends up in the log, so it has to be shortened and its control characters
        // replaced; the 600-character name and the tab put this to the test.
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
        // ".sound" and ".sol" both begin with ".so", so a plain search for that text would wrongly
        // drop these two files. A library name ends in ".so" or goes on with a dot, as in ".so.1".
        zip.addFile("sounds/click.sound", "not a library");
        zip.addFile("data/conf.sol", "not a library");
    }
    EXPECT_EQ(unpack(), (std::vector<std::string>{"unzip", "success"}));
    // A skipped library neither fails the package nor counts as an update of native code.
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
    // Code 4 is not a plain test for a leading "PK": those two bytes alone give 4, while the last
    // row, which does not start with them, gives 5.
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
            // Printable ASCII only. The case with the bytes 01, ff and 7f fails here if package
            // content is logged raw. Where char is signed, ff is negative and is caught by the
            // lower bound.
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
    // XOR with a nonzero value changes each of the 40 bytes. The headers at both ends stay intact,
    // so the archive still opens and the failure comes while the entry is being read.
    for (size_t i = 200; i < 240; ++i) bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
    ASSERT_TRUE(writeFile(storage() + "res_2.zip", bytes));
    EXPECT_EQ(unpack(), (std::vector<std::string>{"unzip", "error 9"}));
}

TEST_F(GameAssetsUnzipTest, AFileWhereAFolderMustGoFailsWithCode8)
{
    // Here the folder is merely implied by the path of a file entry, unlike the explicit folder
    // entry in the test of failing packages. Both give code 8.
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
    // The umask belongs to the whole process. The checks up to its restoration are EXPECTs, so a
    // failure can not return early and leave 0027 set for later tests.
    mode_t previous = umask(0027);
    EXPECT_TRUE(GameAssetsManager::createDirectory((dir.path() + "/a").c_str()));
    // An existing folder counts as success, so callers may repeat the call; a missing parent is a
    // failure and is not created.
    EXPECT_TRUE(GameAssetsManager::createDirectory((dir.path() + "/a").c_str()));
    EXPECT_FALSE(GameAssetsManager::createDirectory((dir.path() + "/missing/b").c_str()));
    // Restores the old mask and, in the same call, yields the one in force, which shows whether
    // createDirectory changed it.
    mode_t during = umask(previous);
    EXPECT_EQ(during, 0027u);
    struct stat info;
    ASSERT_EQ(stat((dir.path() + "/a").c_str(), &info), 0);
    // The mask 0027 takes write access from the group and all access from others, so 0755 comes
    // out as 0750.
    EXPECT_EQ(info.st_mode & 0777, 0750u);
}

}  // namespace
