/*
 * Runs a table of resource names through one check and compares each verdict with the expected
 * one.
 */
#include "core/GameResName.h"

#include <gtest/gtest.h>

#include <string>

TEST(GameResName, AcceptsOnlyRelativeNamesThatStayInTheirFolder)
{
    struct Case {
        std::string name;
        bool safe;
    };
    // The explicit length 3 keeps the embedded NUL; a plain literal would end at "a".
    const Case cases[] = {
        {"comm_img_1.png", true}, {"icon/head1001.png", true},     {"", false},         {"/etc/passwd", false},
        {"../secret.png", false}, {"a/../../b.png", false},        {"a\\b.png", false}, {"tab\t.png", false},
        {"cr\r.png", false},      {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) EXPECT_EQ(GameResName::isSafe(c.name), c.safe) << testing::PrintToString(c.name);
}
