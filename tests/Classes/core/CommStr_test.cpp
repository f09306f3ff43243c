/*
 * Checks the string tables in two ways: the parser alone on bytes in memory, and the shared
 * CommStr object reading files from a temporary search path. The parser cases go through parse(),
 * which flattens the result into comparable pairs of number and text. The file tests use a fixture
 * that drops the shared tables and the file utilities around each test, because both outlive a
 * single test. Within a test, a file has to be written before the first getCommStr(), since the
 * tables loaded then stay in use until removeCommStr().
 */
#include "core/CommStr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "support/TempDir.h"

namespace {

// The number is the one written in the file, which may differ from the entry's position. Equality
// covers both, so a right text under a wrong number fails.
struct Entry {
    int number;
    std::string text;
    bool operator==(const Entry& o) const { return number == o.number && text == o.text; }
};

// gtest finds this through the namespace of Entry and uses it in failure messages.
std::ostream& operator<<(std::ostream& os, const Entry& e)
{
    // PrintToString quotes and escapes the text, so a stray CR, LF or tab shows up in the message.
    return os << e.number << ":" << testing::PrintToString(e.text);
}

// The length is passed beside the pointer, so bytes behind an embedded NUL are within the parser's
// reach and stopping there is its own decision.
std::vector<Entry> parse(const std::string& bytes)
{
    CommStrArray array;
    CommStr::parseTable(bytes.data(), bytes.size(), &array);
    std::vector<Entry> out;
    for (const auto& entry : array) out.push_back({entry->getId(), entry->getString()});
    return out;
}

class CommStrFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Tables left from an earlier test would hide this test's files, so they go before the new
        // search path is set.
        CommStr::removeCommStr();
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        // An ofstream creates no folders, and write() does not report a failed open.
        std::filesystem::create_directories(m_dir.file("chs/str"));
    }
    void TearDown() override
    {
        CommStr::removeCommStr();
        engine::FileUtils::destroyInstance();
    }
    void write(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps CR LF as given. The temporary stream closes at the end of the
        // statement, so the file is complete when write() returns.
        std::ofstream(m_dir.file(name), std::ios::binary) << bytes;
    }

    testsupport::TempDir m_dir;
};

}  // namespace

TEST(CommStrParse, EntriesByPositionWhateverTheLineEndsAndNumbers)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<Entry> want;
    };
    const std::vector<Entry> helloWorld = {{0, "Hello"}, {1, "World"}};
    // Line breaks are dropped between entries but kept inside a text. The NUL case passes its
    // length, 13, because a plain literal would end at the NUL and leave out "2:C;" altogether.
    const Case cases[] = {
        {"CR LF line ends", "0:Hello;\r\n1:World;\r\n", helloWorld},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "0:Hello;\r\n1:World;\r\n",
         helloWorld},
        {"lone LF before a number", "0:Hello;\n1:World;\n", helloWorld},
        {"no line ends", "0:Hello;1:World;", helloWorld},
        {"literal \\r\\n between entries", "0:Hello;\\r\\n1:World;", helloWorld},
        {"order decides, not numbers", "5:A;\r\n2:B;\r\n", {{5, "A"}, {2, "B"}}},
        {"tab after the colon skipped, inside kept", "0:\ta\tb;", {{0, "a\tb"}}},
        {"CR LF inside a text kept", "0:one\r\ntwo;", {{0, "one\r\ntwo"}}},
        {"colons and spaces inside a text kept", "0: a:b ;", {{0, " a:b "}}},
        {"last entry without a semicolon", "0:A;\r\n1:tail text", {{0, "A"}, {1, "tail text"}}},
        {"trailing piece without a colon ignored", "0:A;\n", {{0, "A"}}},
        {"number without digits gives 0", "x:A;-7:B;", {{0, "A"}, {-7, "B"}}},
        {"huge number kept in range", "99999999999999999999:A;", {{2147483647, "A"}}},
        {"empty text", "0:;1:B;", {{0, ""}, {1, "B"}}},
        {"text ends at a NUL byte", std::string("0:A;1:B\0;2:C;", 13), {{0, "A"}, {1, "B"}}},
        {"number token at the end", "0:A;7:", {{0, "A"}}},
        {"empty file", "", {}},
        {"only a byte-order mark", "\xEF\xBB\xBF", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.bytes), c.want) << c.name;
}

TEST_F(CommStrFiles, LoadsTheFourTablesAndAnswersOutOfRangeWithEmptyText)
{
    write("chs/str/comm_str.txt", "0:OK;\r\n1:Cancel;\r\n");
    write("chs/str/name.txt", "0:Red;\r\n");
    write("chs/str/name1.txt", "0:Fox;\r\n");
    // tip_str.txt is missing: its table stays empty.
    CommStr* strings = CommStr::getCommStr();
    EXPECT_STREQ(strings->getStr(0, 0), "OK");
    EXPECT_STREQ(strings->getStr(1, 0), "Cancel");
    // Tables 1 and 2 come from name.txt and name1.txt, each with its own numbering from 0.
    EXPECT_EQ(std::string(strings->getStr(0, 1)) + strings->getStr(0, 2), "RedFox");
    EXPECT_EQ(strings->getStrCount(0), 2);
    EXPECT_EQ(strings->getStrCount(3), 0);
    // A missing file gives an empty array; a null array is the answer for a table index that does
    // not exist.
    EXPECT_NE(strings->getArray(3), nullptr);
    EXPECT_EQ(strings->getArray(7), nullptr);
    // With two entries in table 0, ids -1 and 2 lie just outside it. The other pairs ask for id 0
    // in the empty table 3 and in the absent tables 7 and -1.
    for (auto [id, table] : {std::pair{-1, 0}, {2, 0}, {0, 3}, {0, 7}, {0, -1}}) {
        EXPECT_STREQ(strings->getStr(id, table), "") << id << " in table " << table;
    }
    EXPECT_EQ(strings->getStrCount(7), 0);
}

TEST_F(CommStrFiles, RemovingTheTablesReadsTheFilesAgain)
{
    write("chs/str/comm_str.txt", "0:old;");
    EXPECT_STREQ(CommStr::getCommStr()->getStr(0, 0), "old");
    write("chs/str/comm_str.txt", "0:new;1:more;");
    // The file has changed on disk, but the loaded table still answers.
    EXPECT_STREQ(CommStr::getCommStr()->getStr(0, 0), "old");
    CommStr::removeCommStr();
    EXPECT_STREQ(CommStr::getCommStr()->getStr(0, 0), "new");
    EXPECT_EQ(CommStr::getCommStr()->getStrCount(0), 2);
}

TEST_F(CommStrFiles, AWritableCopyShadowsThePackagedFile)
{
    testsupport::TempDir writable;
    std::filesystem::create_directories(writable.file("chs/str"));
    std::ofstream(writable.file("chs/str/comm_str.txt"), std::ios::binary) << "0:updated;";
    write("chs/str/comm_str.txt", "0:packaged;");
    // The flag puts the new folder ahead of the fixture's, so its copy is found first. This has to
    // precede getCommStr(), which loads the tables.
    engine::FileUtils::getInstance()->addSearchPath(writable.path(), true);
    EXPECT_STREQ(CommStr::getCommStr()->getStr(0, 0), "updated");
}
