/*
 * Covers the property list reader and writer together with the Value type they produce.
 * Plist::parse works on text, returns false for a fault and describes it in an error string.
 * readDictionary works on files, turns a fault into an empty map and reports it through the log.
 * The tests therefore check parse by its results and the file functions by counting and matching
 * captured log lines.
 */
#include "engine/platform/Plist.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::Plist;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(Plist, RoundTripKeepsEveryKindOfValue)
{
    ValueMap inner{{"level", Value(3)}, {"ratio", Value(0.1)}, {"on", Value(true)}, {"off", Value(false)}};
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so it catches integers that pass
    // through floating point. The text mixes markup characters with a multi-byte UTF-8 character,
    // and the list ends with an empty map and an empty list, which must stay distinct.
    ValueMap root{
        {"set_music", Value("1")},
        {"text", Value("a < b & c > d \"quoted\" 'single' \xE4\xB8\xAD")},
        {"empty", Value("")},
        {"negative", Value(-42)},
        {"big", Value(int64_t{9007199254740993})},
        {"inner", Value(inner)},
        {"list", Value(ValueVector{Value(1), Value("two"), Value(ValueMap()), Value(ValueVector())})},
    };
    std::string xml = Plist::toXml(Value(root));
    Value parsed;
    std::string error;
    ASSERT_TRUE(Plist::parse(xml, &parsed, &error)) << error << "\n" << xml;
    EXPECT_EQ(parsed, Value(root));
    // Compared without tolerance: the writer has to print enough digits for 0.1 to read back as
    // the same double.
    EXPECT_EQ(parsed.asValueMap().at("inner").asValueMap().at("ratio").asDouble(), 0.1);
}

TEST(Plist, ReadsDocumentsWithDeclarationsCommentsAndReferences)
{
    const char* xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//x//DTD PLIST 1.0//EN" "http://example.invalid/PropertyList-1.0.dtd">
<plist version="1.0">
<!-- written by hand -->
<dict>
	<key>res-version</key>
	<string>12</string>
	<key>loginport</key><integer> 11001 </integer>
	<key>ref</key><string>&lt;&#65;&#x4E2D;&amp;<![CDATA[<raw>]]></string>
	<key>blob</key><data>aGVsbG8=</data>
	<key>flag</key><true></true>
	<key>none</key><string/>
</dict>
</plist>
)";
    Value root;
    std::string error;
    ASSERT_TRUE(Plist::parse(xml, &root, &error)) << error;
    const ValueMap& map = root.asValueMap();
    EXPECT_EQ(map.at("res-version").asInt(), 12);
    EXPECT_EQ(map.at("loginport").asInt(), 11001);
    // Character references become UTF-8, so &#x4E2D; turns into three bytes, and the CDATA part is
    // joined on with its angle brackets untouched.
    EXPECT_EQ(map.at("ref").asString(), "<A\xE4\xB8\xAD&<raw>");
    EXPECT_EQ(map.at("blob").asString(), "hello");
    EXPECT_TRUE(map.at("flag").asBool());
    EXPECT_EQ(map.at("none").asString(), "");
}

TEST(Plist, MalformedDocumentsAreRefused)
{
    const char* cases[] = {
        "",
        "<plist version=\"1.0\"><dict><key>a</key><string>1</string>",  // truncated
        "<plist><dict><key>a</key><string>1</dict></plist>",            // wrong closing tag
        "<plist><dict><string>1</string></dict></plist>",               // value without key
        "<plist><dict><key>a</key></dict></plist>",                     // key without value
        "<plist><dict><key>a</key><blob>1</blob></dict></plist>",       // unknown element
        "<plist><string>&bogus;</string></plist>",                      // unknown entity
        "<plist><string>&#0;</string></plist>",                         // invalid character
        "<plist><string>&#x110000;</string></plist>",
        "<plist><dict></dict></plist>trailing",
        "<plist><dict><key>a</key><string>1</string></dict></plist",
        "<!-- never closed",
        "<plist><data>not base64!</data></plist>",
        "just text",
    };
    for (const char* xml : cases) {
        // Starts with a value so that the null check below proves a failed parse clears the result
        // instead of leaving it or a partial tree.
        Value root("untouched");
        std::string error;
        EXPECT_FALSE(Plist::parse(xml, &root, &error)) << xml;
        EXPECT_FALSE(error.empty()) << xml;
        EXPECT_TRUE(root.isNull()) << xml;
    }
    // Deep nesting is refused, not recursed into without bound.
    std::string deep = "<plist>";
    for (int i = 0; i < 5000; ++i) deep += "<array>";
    Value root;
    // Passing null for the error text is allowed, even when the parse fails.
    EXPECT_FALSE(Plist::parse(deep, &root, nullptr));
}

TEST(Plist, BadFilesGiveAnEmptyDictionaryAndOneLogLine)
{
    testsupport::TempDir dir;
    auto* files = engine::FileUtils::getInstance();
    struct Case {
        const char* name;
        const char* contents;
        int logLines;
    };
    // An empty file counts as an empty dictionary and logs nothing. The array file is well formed
    // but has the wrong kind of root for readDictionary; readArray accepts the same file further
    // down.
    const Case cases[] = {
        {"truncated.plist", "<plist version=\"1.0\"><dict><key>set_music</key><string>1", 1},
        {"binary.plist", "bplist00\x01\x02", 1},
        {"array.plist", "<plist><array><string>x</string></array></plist>", 1},
        {"empty.plist", "", 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(files->writeFileAtomic(dir.file(c.name), c.contents));
        // Opened after the file is written and closed at the end of each turn, so the count covers
        // just the one read.
        testsupport::LogCapture capture;
        EXPECT_TRUE(Plist::readDictionary(dir.file(c.name)).empty()) << c.name;
        EXPECT_EQ(static_cast<int>(capture.lines().size()), c.logLines) << c.name;
    }
    testsupport::LogCapture capture;
    EXPECT_TRUE(Plist::readDictionary(dir.file("missing.plist")).empty());
    EXPECT_EQ(capture.lines().size(), 1u);

    ValueMap settings{{"set_music", Value("0")}};
    ASSERT_TRUE(Plist::writeDictionary(settings, dir.file("setconf.dat")));
    EXPECT_EQ(Plist::readDictionary(dir.file("setconf.dat")), settings);
    EXPECT_EQ(Plist::readArray(dir.file("array.plist")).size(), 1u);
}

TEST(Plist, XmlFaultsAreLoggedOnceWithTheFileAndWhere)
{
    testsupport::TempDir dir;
    auto* files = engine::FileUtils::getInstance();
    struct Case {
        const char* name;
        // A std::string and not a plain pointer, because one case holds a NUL in the middle.
        std::string contents;
        const char* expect;  // the fault and where it was found
    };
    // Offsets count bytes from zero. In "lt.plist" the two opening tags take 15 bytes, "a " takes
    // two more, the stray "<" is byte 17 and the fault is reported at the blank after it, 18. The
    // explicit length 27 in the last case is 22 bytes of document, the NUL and the 4 bytes of
    // "<x/>"; without it the string would end at the NUL.
    const Case cases[] = {
        {"truncated.plist", "<plist version=\"1.0\"><dict><key>a</key><string>1", "Start-end tags mismatch at byte 47"},
        {"closing.plist", "<plist><string>a</strin></plist>", "Start-end tags mismatch at byte 18"},
        {"lt.plist", "<plist><string>a < b</string></plist>", "Could not determine tag type at byte 18"},
        {"attribute.plist", "<plist><string x=1>1</string></plist>", "Error parsing element attribute at byte 17"},
        {"cdata.plist", "<plist><string><![CDATA[x</string></plist>", "Error parsing CDATA section"},
        // Entities a document type declares are not expanded (nor fetched).
        {"entity.plist", "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string></plist>",
         "unknown entity at byte 49"},
        // The library would stop at a NUL and keep what came before it.
        {"nul.plist", std::string("<plist><dict/></plist>\0<x/>", 27), "NUL character at byte 22"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(files->writeFileAtomic(dir.file(c.name), c.contents));
        testsupport::LogCapture capture;
        EXPECT_TRUE(Plist::readDictionary(dir.file(c.name)).empty()) << c.name;
        auto lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        // The line has to name the file as well as the fault, since the caller gets nothing but an
        // empty map.
        EXPECT_NE(lines[0].find(std::string("Plist: ") + dir.file(c.name) + " is not a valid property list ("),
                  std::string::npos)
            << lines[0];
        EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
    }
}

TEST(Plist, ByteOrderMarkAndBlankContentAreKept)
{
    // A leading byte-order mark is skipped; a value of blanks keeps them, blank text between
    // elements is dropped.
    const char* xml = "\xEF\xBB\xBF<plist>\n<dict>\n\t<key>pad</key>\n\t<string>  </string>\n"
                      "\t<key>line</key><string>a\r\nb</string>\n</dict>\n</plist>\n";
    Value root;
    std::string error;
    ASSERT_TRUE(Plist::parse(xml, &root, &error)) << error;
    // The carriage return survives too, although XML processors normally reduce CR LF to a single
    // LF.
    EXPECT_EQ(root, Value(ValueMap{{"pad", Value("  ")}, {"line", Value("a\r\nb")}}));
}

TEST(Value, StringsConvertToIntegersByTheirLeadingDigits)
{
    struct Case {
        const char* text;
        int expected;
    };
    // Reading skips leading blanks, takes a sign and stops at the first character that is not a
    // digit, so "0x1F" gives 0 and "3.9" gives 3. Numbers out of range are held at the nearest int
    // limit. The lowest int is written as a subtraction because 2147483648 by itself does not fit
    // an int.
    const Case cases[] = {
        {"42", 42},    {"  7", 7},
        {"-3", -3},    {"+8", 8},
        {"12abc", 12}, {"abc", 0},
        {"", 0},       {"3.9", 3},
        {"-", 0},      {"99999999999999999999", 2147483647},
        {"0x1F", 0},   {"-99999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(Value(c.text).asInt(), c.expected) << c.text;
    EXPECT_EQ(Value(2.75).asInt(), 2);
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_EQ(Value(5).asString(), "5");
    EXPECT_EQ(Value(0.5).asString(), "0.5");
    // Asking a null value for a map gives an empty one and not a failure, so callers can look
    // things up without checking the type first.
    EXPECT_TRUE(Value().asValueMap().empty());
    EXPECT_TRUE(Value("yes").asBool());
    EXPECT_FALSE(Value("no").asBool());
}
