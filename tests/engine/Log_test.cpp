/*
 * Checks that each engine::log call gives one captured line, with or without a newline in the
 * format; 0x502 is padded to 0x0502.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

TEST(Log, WritesOneLinePerCallWithoutDoubledNewline)
{
    testsupport::LogCapture capture;
    engine::log("OpenGL error 0x%04X in %s %s %d\n", 0x502, "file.cpp", "draw", 12);
    engine::log("plain");
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "OpenGL error 0x0502 in file.cpp draw 12");
    EXPECT_EQ(lines[1], "plain");
}
