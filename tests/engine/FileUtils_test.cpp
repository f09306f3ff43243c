/*
 * Exercises file access against real folders: search path lookup, folder permissions, atomic
 * writes and creation of the shared instance. FileUtils is a singleton that holds the search paths
 * and the writable path, so the fixture destroys it around each test to stop settings leaking into
 * the next. Files are laid out under a temporary folder and then read back through relative names,
 * which go through the search paths, or through absolute ones.
 */
#include "engine/platform/FileUtils.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::FileUtils;

namespace {

// Lists a folder without the "." and ".." entries. The names are sorted because readdir promises
// no order, and a folder that cannot be opened gives an empty list.
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name != "." && name != "..") names.push_back(name);
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

class FileUtilsTest : public ::testing::Test {
protected:
    // Cleared before as well as after, since a test without this fixture may have left an instance
    // behind.
    void SetUp() override { FileUtils::destroyInstance(); }
    void TearDown() override { FileUtils::destroyInstance(); }
    FileUtils* files() { return FileUtils::getInstance(); }
    testsupport::TempDir dir;
};

TEST_F(FileUtilsTest, SearchPathsResolveInOrderWithOrWithoutTrailingSeparator)
{
    ASSERT_TRUE(files()->createDirectory(dir.file("packaged/res"), 0755));
    ASSERT_TRUE(files()->createDirectory(dir.file("downloaded/res"), 0700));
    ASSERT_TRUE(files()->writeFileAtomic(dir.file("packaged/res/a.png"), "old"));
    ASSERT_TRUE(files()->writeFileAtomic(dir.file("packaged/res/b.png"), "only packaged"));
    ASSERT_TRUE(files()->writeFileAtomic(dir.file("downloaded/res/a.png"), "new"));

    files()->setSearchPaths({dir.file("packaged")});        // no trailing separator
    // Passing true puts the folder at the front. "res/a.png" exists in both folders and so comes
    // from the downloaded one, while "res/b.png" falls through to the packaged one.
    files()->addSearchPath(dir.file("downloaded/"), true);  // in front, with one
    EXPECT_EQ(files()->getSearchPaths().front(), dir.file("downloaded/"));
    EXPECT_EQ(files()->getSearchPaths().back(), dir.file("packaged/"));

    EXPECT_EQ(files()->getStringFromFile("res/a.png"), "new");
    EXPECT_EQ(files()->getStringFromFile("res/b.png"), "only packaged");
    EXPECT_EQ(files()->fullPathForFilename("res/b.png"), dir.file("packaged/res/b.png"));
    EXPECT_EQ(files()->fullPathForFilename("res/missing.png"), "");
    EXPECT_FALSE(files()->isFileExist("res"));                          // a folder is not a file
    EXPECT_TRUE(files()->isFileExist(dir.file("packaged/res/a.png")));  // absolute
    std::string out = "untouched";
    // A failed read must leave the caller's buffer alone, which the preset text proves.
    EXPECT_FALSE(files()->readFile("res/missing.png", &out));
    EXPECT_EQ(out, "untouched");
}

TEST_F(FileUtilsTest, FoldersAreNeverWorldWritable)
{
    struct Case {
        unsigned asked, expected;
    };
    // Write permission for group and others is taken away and the rest is kept: 0775 and 0777 both
    // become 0755, while 0700 passes unchanged.
    const Case cases[] = {{0700, 0700}, {0755, 0755}, {0777, 0755}, {0775, 0755}};
    int i = 0;
    for (const Case& c : cases) {
        std::string path = dir.file("d" + std::to_string(i++) + "/inner");
        ::umask(0);
        // The process mask is zero during this call; the usual 022 would turn 0777 into 0755 by
        // itself and hide whether FileUtils does it. The missing parent folder is created along
        // the way.
        ASSERT_TRUE(files()->createDirectory(path, c.asked));
        ::umask(022);
        struct stat st;
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // st_mode also carries the file type, so only the permission bits are compared.
        EXPECT_EQ(st.st_mode & 0777, c.expected) << std::oct << c.asked;
    }
    // The folder still holds "inner", so removal has to take the contents with it.
    EXPECT_TRUE(files()->removeDirectory(dir.file("d0")));
    EXPECT_FALSE(files()->isDirectoryExist(dir.file("d0")));
}

TEST_F(FileUtilsTest, AtomicWriteThatFailsHalfWayKeepsThePreviousFile)
{
    testsupport::LogCapture capture;
    std::string path = dir.file("setconf.dat");
    ASSERT_TRUE(files()->writeFileAtomic(path, "previous contents"));
    // Makes just the next write fail, so the setup write above is unaffected.
    files()->failNextWritesForTesting(1);
    EXPECT_FALSE(files()->writeFileAtomic(path, "replacement that never lands"));
    EXPECT_EQ(files()->getStringFromFile(path), "previous contents");
    EXPECT_EQ(capture.count("previous file is kept"), 1);
    // No temporary file is left behind.
    EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"setconf.dat"});
    // Writing into a folder that does not exist fails cleanly.
    EXPECT_FALSE(files()->writeFileAtomic(dir.file("nowhere/x.dat"), "x"));
}

TEST_F(FileUtilsTest, WritablePathIsSettableAndEndsWithSeparator)
{
    files()->setWritablePath(dir.path());
    EXPECT_EQ(files()->getWritablePath(), dir.path() + "/");
}

TEST_F(FileUtilsTest, SearchPathsSetAgainFromTheirOwnListStayAsTheyAre)
{
    ASSERT_TRUE(files()->createDirectory(dir.file("res/map"), 0755));
    ASSERT_TRUE(files()->writeFileAtomic(dir.file("res/map/tile.jpg"), "tile"));
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    // A relative root, as a relative --resources gives it.
    files()->setResourceRoot("res");
    // Entries are joined to the resource root, and an empty entry stands for the root itself. Both
    // come out absolute although the root was given as "res".
    files()->setSearchPaths({"map", ""});
    const std::vector<std::string> before = files()->getSearchPaths();
    ASSERT_EQ(before.size(), 2u);
    EXPECT_EQ(before[0], dir.file("res/map/"));
    EXPECT_EQ(before[1], dir.file("res/"));

    // The argument may be the member itself, so the setter must not empty its list before reading
    // it. Entries that are already absolute must not get the root put in front again.
    files()->setSearchPaths(files()->getSearchPaths());  // the very list it holds
    EXPECT_EQ(files()->getSearchPaths(), before);
    std::vector<std::string> edited = files()->getSearchPaths();
    edited.insert(edited.begin(), dir.file("downloaded"));
    files()->setSearchPaths(edited);
    EXPECT_EQ(files()->getSearchPaths().back(), dir.file("res/"));
    // The folder put in front was never created; lookup passes over it and finds the tile in
    // "res/map/".
    EXPECT_EQ(files()->getStringFromFile("tile.jpg"), "tile");
    // From here a root kept as "res" would mean "/res", and the tile would no longer be found.
    ASSERT_EQ(::chdir("/"), 0);
    EXPECT_EQ(files()->getStringFromFile("tile.jpg"), "tile") << "the root does not follow the working folder";
}

TEST_F(FileUtilsTest, ThreadsAskingForTheFirstInstanceAllGetTheSameOne)
{
    // Every thread waits at the gate, then asks at once: a lazy creation without a guard builds
    // several and leaks all but one (the sanitizer build reports the leak).
    constexpr int kThreads = 8;
    std::atomic<int> waiting{kThreads};
    // Sized in advance so that each thread writes its own element. Growing the vector from the
    // threads would need a lock.
    std::vector<FileUtils*> seen(kThreads, nullptr);
    std::vector<std::thread> askers;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        askers.emplace_back([&, t] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) std::this_thread::yield();
            seen[static_cast<size_t>(t)] = FileUtils::getInstance();
        });
    }
    // Joining first makes the threads' writes visible to the comparison below.
    for (auto& a : askers) a.join();
    for (FileUtils* instance : seen) EXPECT_EQ(instance, FileUtils::getInstance());
}
