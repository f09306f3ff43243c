// The shared check of outside names before they become resource paths.
#include "core/GameResourceName.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"

TEST(GameResourceNameTest, Table)
{
    // Two dots are refused only as a whole path segment: "a..b/c.." passes while "a/.." fails.
    // Control bytes such as newline, 0x7f and NUL are refused anywhere in the name.
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"fire", true},
        {"particles/fire_low.p", true},
        {"soundandroid/sound_dj_sd.ogg", true},
        {"a..b/c..", true},
        {".hidden", true},
        {"", false},
        {"/etc/passwd", false},
        {"..", false},
        {"../x", false},
        {"a/../x", false},
        {"a/..", false},
        {"a\\b", false},
        {std::string("a\nb"), false},
        {std::string("a\x7f"), false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(GameResourceName::isSafe(c.name), c.safe) << c.name;
}

TEST(GameResourceNameTest, CheckLogsEscaped)
{
    testsupport::LogCapture log;
    EXPECT_TRUE(GameResourceName::check("ok", "sound"));
    // The accepted name logs nothing and the refused one logs one line, with its newline written
    // out as \x0a so that it cannot split the entry.
    EXPECT_FALSE(GameResourceName::check("bad\n../", "sound"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("unsafe resource name refused (sound): bad\\x0a../"), std::string::npos);
}
