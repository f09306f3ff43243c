// Input scripts: every step reads back as it was written, and a line that is not a step is refused
// with its number, so that a broken replay file fails at start instead of stalling a run.
#include "desktop/InputScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = InputStep::Kind;

// Checks both directions at once: a line must parse to the expected fields, and the step must
// format back to the very same line.
TEST(InputScript, StepsReadAsWrittenAndFormatBackTheSame)
{
    // The number field depends on the kind: a frame count, a scene or button tag, or a key code.
    // Fields a kind does not use must read as zero or empty.
    struct Case {
        const char* line;
        Kind kind;
        int number;
        float x, y, toX, toY;
        const char* text;
    };
    // Named keys are stored as codes, back as 6 and menu as 15, and are written out by name again,
    // while key 41 stays a number. In a text step the # belongs to the text and starts no comment.
    const Case cases[] = {
        {"wait frames 30", Kind::WaitFrames, 30, 0, 0, 0, 0, ""},
        {"wait scene 9100020", Kind::WaitScene, 9100020, 0, 0, 0, 0, ""},
        {"wait tag 400003", Kind::WaitTag, 400003, 0, 0, 0, 0, ""},
        {"tap 667 632.5", Kind::Tap, 0, 667, 632.5f, 0, 0, ""},
        {"tap tag 30100", Kind::TapTag, 30100, 0, 0, 0, 0, ""},
        {"drag 100 600 400 610 12", Kind::Drag, 12, 100, 600, 400, 610, ""},
        {"key back", Kind::Key, 6, 0, 0, 0, 0, ""},
        {"key menu", Kind::Key, 15, 0, 0, 0, 0, ""},
        {"key 41", Kind::Key, 41, 0, 0, 0, 0, ""},
        {"text guest # 10001", Kind::Text, 0, 0, 0, 0, 0, "guest # 10001"},
        {"delete", Kind::Delete, 0, 0, 0, 0, 0, ""},
        {"return", Kind::Return, 0, 0, 0, 0, 0, ""},
    };
    for (const Case& c : cases) {
        std::vector<InputStep> steps;
        std::string error;
        ASSERT_TRUE(parseInputScript(c.line, &steps, &error)) << c.line << ": " << error;
        ASSERT_EQ(steps.size(), 1u) << c.line;
        const InputStep& s = steps[0];
        EXPECT_EQ(s.kind, c.kind) << c.line;
        EXPECT_EQ(s.number, c.number) << c.line;
        EXPECT_FLOAT_EQ(s.x, c.x) << c.line;
        EXPECT_FLOAT_EQ(s.y, c.y) << c.line;
        EXPECT_FLOAT_EQ(s.toX, c.toX) << c.line;
        EXPECT_FLOAT_EQ(s.toY, c.toY) << c.line;
        EXPECT_EQ(s.text, c.text) << c.line;
        EXPECT_EQ(s.format(), c.line);
    }
}

TEST(InputScript, CommentsAndBlankLinesAreSkipped)
{
    std::vector<InputStep> steps;
    std::string error;
    // Covers a comment line, an empty line, leading blanks and a tab, a comment after a step, and
    // a carriage return before the newline. Only the two steps may remain.
    ASSERT_TRUE(parseInputScript("# a run\n\n  wait scene 9100021   # the lobby\r\n\ttap 1 2\n", &steps, &error))
        << error;
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].format(), "wait scene 9100021");
    EXPECT_EQ(steps[1].format(), "tap 1 2");
}

TEST(InputScript, ABrokenLineIsRefusedWithItsNumber)
{
    // The lines have missing, surplus or unknown words, or values out of range: a negative wait, a
    // drag over 0 frames, and coordinates such as nan and 1e30 that a plain float parser could
    // accept.
    const char* bad[] = {
        "wait",       "wait minutes 3", "wait frames -1", "wait frames 3 4", "wait tag x",     "tap 10",
        "tap tag",    "tap nan 3",      "tap 1e30 3",     "drag 1 2 3 4",    "drag 1 2 3 4 0", "key",
        "key escape", "text",           "jump 3",         "delete now",
    };
    for (const char* line : bad) {
        std::vector<InputStep> steps;
        std::string error;
        // A valid first line puts the broken one second, so the reported number must come from
        // counting lines.
        EXPECT_FALSE(parseInputScript(std::string("wait frames 1\n") + line + "\n", &steps, &error)) << line;
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to begin with the line number.
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << " -> " << error;
    }
    std::vector<InputStep> steps;
    std::string error;
    // A file that cannot be opened is refused the same way, and the message names its path.
    EXPECT_FALSE(loadInputScript("/nonexistent/replay.txt", &steps, &error));
    EXPECT_NE(error.find("/nonexistent/replay.txt"), std::string::npos);
}

}  // namespace
