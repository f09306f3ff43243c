// The effect-file line reader: line cuts, CR stripping, value words and number edge cases.
#include "particle/ParticleBufferReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

// The text stands in for a file; the path is only there to give getDir() something to work on.
ParticleBufferReader readerOf(const std::string& text, const std::string& path = "particles/x.p")
{
    ParticleBufferReader reader;
    reader.InitWithText(text, path);
    return reader;
}

}  // namespace

TEST(ParticleBufferReaderTest, LongLineIsCutAndLaterLinesStillRead)
{
    // Lines are cut at 255 characters. The other 45 are dropped rather than returned as a line of
    // their own, so the following read starts at "next".
    std::string longLine(300, 'a');
    ParticleBufferReader reader = readerOf(longLine + "\nnext\r\nvalue: 7\r\n");
    EXPECT_EQ(reader.readLine(), std::string(255, 'a'));
    EXPECT_EQ(reader.readLine(), "next");
    // The value is the second word of the line; the label before it isn't compared with anything.
    EXPECT_EQ(reader.readInt(), 7);
    EXPECT_EQ(reader.readLine(), "");
    EXPECT_TRUE(reader.atEnd());
}

TEST(ParticleBufferReaderTest, ValueWordsAndNumbers)
{
    // Each row gives the result of reading one line in four ways. Integers too large for int are
    // held at its limits, while "-3.5" loses its fraction and gives -3. "1e999" gives 1 as an
    // integer because parsing stops at the e, and 0 as a float because it overflows. Only
    // lowercase "true" is true, and a missing second word reads as 0, false or empty.
    struct Case {
        const char* line;
        int asInt;
        float asFloat;
        bool asBool;
        const char* asString;
    } cases[] = {
        {"count: 12", 12, 12.0f, false, "12"},
        {"  lowMin:\t-3.5  trailing", -3, -3.5f, false, "-3.5"},
        {"active: true", 0, 0.0f, true, "true"},
        {"active: True", 0, 0.0f, false, "True"},
        {"onlyoneword", 0, 0.0f, false, ""},
        {"", 0, 0.0f, false, ""},
        {"n: 99999999999999", INT_MAX, 1e14f, false, "99999999999999"},
        {"n: -99999999999999", INT_MIN, -1e14f, false, "-99999999999999"},
        {"f: nan", 0, 0.0f, false, "nan"},
        {"f: 1e999", 1, 0.0f, false, "1e999"},
        {"f: abc", 0, 0.0f, false, "abc"},
    };
    for (const Case& c : cases) {
        std::string line = std::string(c.line) + "\n";
        // Each read uses up a line, so the same line is repeated once for each of the four.
        ParticleBufferReader reader = readerOf(line + line + line + line);
        EXPECT_EQ(reader.readInt(), c.asInt) << c.line;
        EXPECT_FLOAT_EQ(reader.readFloat(), c.asFloat) << c.line;
        EXPECT_EQ(reader.readBool(), c.asBool) << c.line;
        EXPECT_EQ(reader.readString(), c.asString) << c.line;
    }
}

TEST(ParticleBufferReaderTest, DirIsThePathUpToItsLastSlash)
{
    // The slash is kept, so a file name can be appended directly.
    EXPECT_EQ(readerOf("x", "particles/fire.p").getDir(), "particles/");
    EXPECT_EQ(readerOf("x", "a/b/fire.p").getDir(), "a/b/");
    EXPECT_EQ(readerOf("x", "fire.p").getDir(), "");
}

TEST(ParticleBufferReaderTest, LinesLeftBoundsCounts)
{
    ParticleBufferReader reader = readerOf("a\nb\nc");
    // The last line counts even without a line end.
    EXPECT_EQ(reader.linesLeft(), 3);
    reader.readLine();
    EXPECT_EQ(reader.linesLeft(), 2);
    reader.readLine();
    reader.readLine();
    EXPECT_EQ(reader.linesLeft(), 0);
    reader.readLine();
    // Reading past the end leaves the count at 0 instead of taking it below.
    EXPECT_EQ(reader.linesLeft(), 0);
}

TEST(ParticleBufferReaderTest, MissingOrEmptyFileFails)
{
    testsupport::TempDir dir;
    ParticleBufferReader reader;
    EXPECT_FALSE(reader.InitWithFile(dir.file("missing.p").c_str()));
    std::ofstream(dir.file("empty.p")).close();
    // A file with no bytes fails just like a missing one.
    EXPECT_FALSE(reader.InitWithFile(dir.file("empty.p").c_str()));
    std::ofstream(dir.file("one.p")) << "name\n";
    // The same reader works after earlier failures.
    ASSERT_TRUE(reader.InitWithFile(dir.file("one.p").c_str()));
    EXPECT_EQ(reader.readLine(), "name");
    EXPECT_EQ(reader.getDir(), dir.path() + "/");
    EXPECT_FALSE(reader.InitWithFile(nullptr));
}
