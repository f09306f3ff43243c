/*
 * Checks which names from a package or a server are accepted as paths below the storage folder.
 * Entry names may contain subfolders and are given with their length, while a file name must be a
 * single component.
 */
#include "core/GameAssetsEntryName.h"

#include <gtest/gtest.h>

#include <string>

TEST(GameAssetsEntryName, RefusesNamesThatLeaveTheFolder)
{
    struct Case {
        std::string name;
        bool safe;
    };
    // Two dots are refused as a whole component, not as characters: "pics/..png" and "a..b/c"
    // pass, "pics/.." does not.
    const Case cases[] = {
        {"a.png", true},    {"pics/a.png", true}, {"pics/", true},      {"pics/..png", true},   {"a..b/c", true},
        {"sub/./a", true},  {"", false},          {"../x", false},      {"..", false},          {"pics/../../x", false},
        {"pics/..", false}, {"/abs", false},      {"/", false},         {"a\\b", false},        {"..\\x", false},
        {"C:/x", false},    {"c:x", false},       {"tab\tname", false}, {"del\x7fname", false}, {"new\nline", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameAssetsEntryName::isSafe(c.name.c_str(), c.name.size()), c.safe) << c.name;
    }
}

TEST(GameAssetsEntryName, RefusesAByteZeroInsideTheName)
{
    const char name[] = "a.png\0../../x";
    // The size without the terminator covers the bytes behind the inner NUL. Read as a C string
    // the name would be just "a.png", which the second check accepts by passing length 5.
    EXPECT_FALSE(GameAssetsEntryName::isSafe(name, sizeof name - 1));
    EXPECT_TRUE(GameAssetsEntryName::isSafe(name, 5));
}

TEST(GameAssetsEntryName, FileNameIsOnePlainComponent)
{
    EXPECT_TRUE(GameAssetsEntryName::isSafeFileName("res_12.zip"));
    for (const char* bad : {"", ".", "..", "a/b.zip", "/b.zip", "a\\b.zip", "C:b.zip"}) {
        EXPECT_FALSE(GameAssetsEntryName::isSafeFileName(bad)) << bad;
    }
}
