/*
 * Checks from a table that escape writes unprintable bytes as \xNN, doubles backslashes and puts
 * three dots after the first maxShown bytes of a longer text: "abcdef" cut at 3 gives "abc...".
 */
#include "core/GameLogText.h"

#include <gtest/gtest.h>

#include <string>

TEST(GameLogText, EscapesUnprintableBytesAndCutsLongText)
{
    struct Case {
        std::string in;
        size_t maxShown;
        std::string out;
    };
    const Case cases[] = {
        {"PK!", 48, "PK!"},
        {std::string("\x00\x1f\x7f\xff", 4), 48, "\\x00\\x1f\\x7f\\xff"},
        {"back\\slash", 48, "back\\\\slash"},
        {"<html>\r\n", 48, "<html>\\x0d\\x0a"},
        {"abcdef", 3, "abc..."},
        {"", 8, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameLogText::escape(c.in.data(), c.in.size(), c.maxShown), c.out);
    }
}
