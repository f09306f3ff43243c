/*
 * Exercises the credential stores through their public calls, then looks behind them at the disk:
 * permission bits, raw bytes and the ".tmp" neighbour of the file. The file tests work in a
 * TempDir of their own, and persistence is shown by building a second FileCredentialStore on the
 * same path and reading what the first one wrote. The last test is about the process-wide shared
 * store, so it depends on what ran earlier in the same process.
 */
#include "host/FileCredentialStore.h"
#include "host/MemoryCredentialStore.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// A file that can't be opened gives an empty string, the same as an empty file, so callers first
// assert that the write succeeded.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The mask drops the file type bits, so the result compares directly with 0600. A failed stat
// gives 0, which makes those comparisons fail for a missing file.
mode_t modeOf(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

}  // namespace

TEST(CredentialStore, BothBackendsStoreReadAndDelete)
{
    testsupport::TempDir dir;
    // The table holds factories, so each store is built in its own loop turn and is gone before
    // the next one starts.
    std::vector<std::pair<std::string, std::function<std::unique_ptr<host::CredentialStore>()>>> backends = {
        {"memory", [] { return std::make_unique<host::MemoryCredentialStore>(); }},
        {"file", [&dir] { return std::make_unique<host::FileCredentialStore>(dir.file("cfg/credentials")); }},
    };
    for (auto& backend : backends) {
        SCOPED_TRACE(backend.first);
        auto store = backend.second();
        EXPECT_FALSE(store->read("PassWord"));
        EXPECT_TRUE(store->store("PassWord", "s3cret"));
        // The length is given because a plain literal would end at the NUL after "a". The 7 bytes
        // are a, NUL, b, newline, space, c and =, which would upset a store that kept raw text
        // lines.
        EXPECT_TRUE(store->store("PassWord_test", std::string("a\0b\n c=", 7)));
        EXPECT_TRUE(store->store("PassWord", "changed"));
        EXPECT_EQ(store->read("PassWord").value_or("?"), "changed");
        EXPECT_EQ(store->read("PassWord_test").value_or("?"), std::string("a\0b\n c=", 7));
        // An empty value is still a stored value: a missing one would read as "?" here.
        EXPECT_TRUE(store->store("empty", ""));
        EXPECT_EQ(store->read("empty").value_or("?"), "");
        EXPECT_TRUE(store->remove("PassWord"));
        // Removing a name that isn't there counts as success, so callers need not read first.
        EXPECT_TRUE(store->remove("never-stored"));
        EXPECT_FALSE(store->read("PassWord"));
    }
    // The file keeps what it held for the next run.
    host::FileCredentialStore reopened(dir.file("cfg/credentials"));
    EXPECT_EQ(reopened.read("PassWord_test").value_or("?"), std::string("a\0b\n c=", 7));
    // The removal reached the file too, not just the first store's memory.
    EXPECT_FALSE(reopened.read("PassWord"));
}

TEST(FileCredentialStore, FileIsOwnerOnlyAndSecretsAreNeverLogged)
{
    testsupport::TempDir dir;
    std::string path = dir.file("new/folder/credentials");
    testsupport::LogCapture capture;
    host::FileCredentialStore store(path);
    ASSERT_TRUE(store.store("PassWord", "hunter2-secret"));
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(modeOf(dir.file("new/folder")), 0700u);
    EXPECT_EQ(readFile(path).find("hunter2-secret"), std::string::npos) << "kept as hex, not as plain text";
    for (const auto& line : capture.lines()) EXPECT_EQ(line.find("hunter2"), std::string::npos) << line;

    // A file left open to others by someone else is restricted when it is read.
    ASSERT_EQ(chmod(path.c_str(), 0644), 0);
    host::FileCredentialStore again(path);
    EXPECT_EQ(again.read("PassWord").value_or("?"), "hunter2-secret");
    EXPECT_EQ(modeOf(path), 0600u);
    EXPECT_EQ(capture.count("now owner-only"), 1);
}

TEST(FileCredentialStore, CrashMidWriteLeavesThePreviousFile)
{
    // Other tests of this program leave answer threads behind; re-run the child from the start.
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    testsupport::TempDir dir;
    std::string path = dir.file("credentials");
    {
        // The inner block ends this store before the file is read for comparison.
        host::FileCredentialStore store(path);
        ASSERT_TRUE(store.store("PassWord", "first"));
    }
    std::string before = readFile(path);

    EXPECT_EXIT(
        {
            host::FileCredentialStore store(path);
            store.setMidWriteHookForTest([] { _exit(3); });
            store.store("PassWord", "second-with-a-longer-value-so-the-half-is-partial");
        },
        ::testing::ExitedWithCode(3), "");

    EXPECT_EQ(readFile(path), before);
    EXPECT_EQ(modeOf(path), 0600u);
    host::FileCredentialStore after(path);
    EXPECT_EQ(after.read("PassWord").value_or("?"), "first");
    EXPECT_NE(::access((path + ".tmp").c_str(), F_OK), 0) << "half the secrets stay on disk";
    // The next write goes through.
    EXPECT_TRUE(after.store("PassWord", "third"));
    EXPECT_EQ(host::FileCredentialStore(path).read("PassWord").value_or("?"), "third");
}

TEST(FileCredentialStore, DamagedFiles)
{
    testsupport::TempDir dir;
    std::string path = dir.file("credentials");
    {
        std::ofstream out(path);
        // "PassWord" -> "ok", then three broken entries.
        out << "qvcred 1\n50617373576f7264 6f6b\nzz 6f6b\n50617373\n5061 6f6\n";
    }
    chmod(path.c_str(), 0600);
    testsupport::LogCapture capture;
    host::FileCredentialStore store(path);
    EXPECT_EQ(store.read("PassWord").value_or("?"), "ok");
    // The three are "zz", which is not hex, "50617373", which has no value after it, and "6f6",
    // whose odd digit leaves half a byte. They don't cost the good entry before them.
    EXPECT_EQ(capture.count("3 unreadable entries"), 1);

    // A file that can't be read is never overwritten: its secrets would be lost.
    std::string unreadable = dir.file("folder-not-file");
    ASSERT_EQ(mkdir(unreadable.c_str(), 0700), 0);
    // A folder in the file's place makes reading fail even for root, which permission bits alone
    // would not.
    ASSERT_EQ(mkdir((unreadable + "/credentials").c_str(), 0700), 0);
    host::FileCredentialStore blocked(unreadable + "/credentials");
    EXPECT_FALSE(blocked.store("PassWord", "x"));
    EXPECT_FALSE(blocked.read("PassWord"));
}

TEST(CredentialStore, SharedStoreDefaultsToMemory)
{
    auto original = host::CredentialStore::shared();
    ASSERT_NE(dynamic_cast<host::MemoryCredentialStore*>(original.get()), nullptr);
    auto mine = std::make_shared<host::MemoryCredentialStore>();
    host::CredentialStore::setShared(mine);
    EXPECT_EQ(host::CredentialStore::shared(), mine);
    // Null is accepted and lets go of the store set before; shared() still answers with a store
    // afterwards.
    host::CredentialStore::setShared(nullptr);
    EXPECT_NE(host::CredentialStore::shared(), mine);
    EXPECT_NE(host::CredentialStore::shared(), nullptr);
}
