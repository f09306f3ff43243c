/*
 * Tests the text form of scene files in both directions. A sample tree is written, read back and
 * compared field by field, and hand-written texts probe defaults, escapes, limits and faults.
 * Reading yields either a tree or nothing, and a failed read must leave exactly one log line that
 * names the source and the fault. The tests that expect success with odd input also check that the
 * log stays empty.
 */
#include "engine/scene_file/SceneFileReader.h"
#include "engine/scene_file/SceneFileWriter.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "engine/scene_file/SceneFileNodes.h"

namespace {

using engine::SceneFileNode;
using engine::SceneFileReader;
using engine::SceneFileWriter;

using scenefiletest::node;
// A tree that visits the writer's harder cases: text that needs escaping, a negative depth, an
// explicit anchor, both ways of naming a picture, and a second level of children.
SceneFileNode sampleMap()
{
    SceneFileNode root;
    root.name = "map100";
    root.width = 3072;
    root.height = 2048;
    root.children.push_back(node(5555, 0, 0, 3072, 2048));
    SceneFileNode wall = node(10001, 640.5f, 512.25f, 256, 64);
    wall.name = "wall \"north\"\n";
    wall.z = -3;
    root.children.push_back(wall);
    // Neither number is exact in binary, so the short decimal form has to read back as the very
    // same float.
    SceneFileNode tree = node(20001, 0.1f, 1e-3f, 0, 0);
    tree.spriteFile = "map/100/tree.png";
    tree.hasAnchor = true;
    tree.anchorX = 0.5f;
    tree.anchorY = 0.0f;
    // A tag of -1 is also what the reader gives a node without one, so the value survives whether
    // or not it is written out.
    SceneFileNode leaf = node(-1, -5, 7, 1, 1);
    leaf.spriteFrame = "leaf\xe6\xa0\x91.png";  // non-ASCII names survive
    tree.children.push_back(leaf);
    root.children.push_back(tree);
    return root;
}

// Compares two trees depth first. The path grows with the child index, so a mismatch in the
// sample's leaf is reported at "root/2/0".
void expectEqual(const SceneFileNode& a, const SceneFileNode& b, const std::string& where)
{
    EXPECT_EQ(a.tag, b.tag) << where;
    EXPECT_EQ(a.name, b.name) << where;
    EXPECT_EQ(a.x, b.x) << where;
    EXPECT_EQ(a.y, b.y) << where;
    EXPECT_EQ(a.width, b.width) << where;
    EXPECT_EQ(a.height, b.height) << where;
    EXPECT_EQ(a.hasAnchor, b.hasAnchor) << where;
    // The anchor values are compared even when no anchor is set, so both sides must also agree on
    // the defaults.
    EXPECT_EQ(a.anchorX, b.anchorX) << where;
    EXPECT_EQ(a.anchorY, b.anchorY) << where;
    EXPECT_EQ(a.z, b.z) << where;
    EXPECT_EQ(a.spriteFile, b.spriteFile) << where;
    EXPECT_EQ(a.spriteFrame, b.spriteFrame) << where;
    // Fatal, because the loop below indexes both lists by the size of the first. It leaves this
    // call alone, and the callers go on with the remaining siblings.
    ASSERT_EQ(a.children.size(), b.children.size()) << where;
    for (size_t i = 0; i < a.children.size(); ++i)
        expectEqual(a.children[i], b.children[i], where + "/" + std::to_string(i));
}

TEST(SceneFile, WriteThenReadGivesTheSameTree)
{
    testsupport::TempDir dir;
    std::string path = dir.file("map100.csb");
    SceneFileNode map = sampleMap();
    ASSERT_TRUE(SceneFileWriter::writeFile(path, map));
    auto back = SceneFileReader::readFile(path);
    ASSERT_TRUE(back);
    expectEqual(*back, map, "root");

    // Floats are written in their short form.
    std::string text = SceneFileWriter::write(map);
    EXPECT_NE(text.find("[0.1, 0.001]"), std::string::npos) << text;
    // Writing again over an existing file replaces it whole.
    map.children.pop_back();
    // The second text is shorter than the first. Remains of the old one after its end would make
    // the read below fail, since text after the value is refused.
    ASSERT_TRUE(SceneFileWriter::writeFile(path, map));
    back = SceneFileReader::readFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->children.size(), 2u);
}

TEST(SceneFile, DefaultsAndUnknownKeys)
{
    testsupport::LogCapture log;
    // The unknown key holds a nested array, an object and a null, so the reader must get past a
    // whole value of any shape, not just a plain number.
    auto node = SceneFileReader::parse(R"({"format": "scene-file", "version": 1, "future": [1, {"x": null}],
        "root": {"size": [10, 20], "children": [{"later": true}, {"spriteFrame": "a.png", "tag": 7}]}})",
                                       "inline");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->tag, -1);
    EXPECT_EQ(node->width, 10);
    EXPECT_EQ(node->height, 20);
    ASSERT_EQ(node->children.size(), 2u);
    EXPECT_FALSE(node->children[0].hasAnchor);
    // Without a picture file or a frame name the node is not a sprite.
    EXPECT_FALSE(node->children[0].isSprite());
    EXPECT_TRUE(node->children[1].isSprite());
    EXPECT_EQ(node->children[1].tag, 7);
    // Unknown keys are accepted silently, at the top level and inside a node.
    EXPECT_TRUE(log.lines().empty());
}

TEST(SceneFile, MalformedInputGivesNullAndOneLogLine)
{
    struct Case {
        const char* text;
        const char* expect;  // part of the log line
    };
    // 200 levels of well-formed nesting, so the depth is the fault here and not the brackets. The
    // string must outlive the table, which keeps a bare pointer to its characters.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    // The expected parts show how a fault is located: member names joined by dots and child
    // indexes from zero, as in root.children[1].name. A tag of 1e12 is a whole number but too
    // large for a 32-bit int, and a position of 1e300 does not fit a float.
    const Case cases[] = {
        {"", "unexpected end of text"},
        {"{\"format\": \"scene-file\", \"version\": 1, \"root\": {", "at byte"},
        {"[1, 2]", "not a scene file"},
        {R"({"version": 1, "root": {}})", "not a scene file"},
        {R"({"format": "scene-file", "root": {}})", "version"},
        {R"({"format": "scene-file", "version": 2, "root": {}})", "newer"},
        {R"({"format": "scene-file", "version": 1})", "no \"root\""},
        {R"({"format": "scene-file", "version": 1, "root": []})", "root: expected an object"},
        {R"({"format": "scene-file", "version": 1, "root": {"tag": 1.5}})", "root.tag: expected an integer"},
        {R"({"format": "scene-file", "version": 1, "root": {"tag": 1e12}})", "root.tag: expected an integer"},
        {R"({"format": "scene-file", "version": 1, "root": {"size": [1]}})", "root.size"},
        {R"({"format": "scene-file", "version": 1, "root": {"size": [-1, 4]}})", "negative size"},
        {R"({"format": "scene-file", "version": 1, "root": {"position": [1e300, 0]}})", "out of range"},
        {R"({"format": "scene-file", "version": 1, "root": {"children": [{}, {"name": 3}]}})",
         "root.children[1].name: expected a string"},
        {R"({"format": "scene-file", "version": 1, "root": {"spriteFile": "a", "spriteFrame": "b"}})", "both"},
        {R"({"format": "scene-file", "version": 1, "root": {"children": {}}})", "expected an array"},
        {R"({"format": "scene-file", "version": 1, "root": {}} trailing)", "after the value"},
        {"{\"format\": \"scene-\x01\"}", "control character"},
        {R"({"a": "\ud800"})", "surrogate"},
        {R"({"a": 01})", "expected ','"},
        {R"({"a": +1})", "unexpected character"},
        {R"({"a": NaN})", "unexpected character"},
        {R"({"a": tru})", "unknown literal"},
        {deep.c_str(), "nesting too deep"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        // The second argument names the source, and it is what the log line quotes.
        EXPECT_FALSE(SceneFileReader::parse(c.text, "bad.csb")) << c.text;
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << c.text;
        EXPECT_NE(lines[0].find("scene file \"bad.csb\""), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
    }
}

TEST(SceneFile, ManyMembersReadInLinearTime)
{
    // A reader that searched for duplicates per member would take minutes here.
    std::string text = R"({"format": "scene-file", "version": 1, "root": {"size": [1, 2])";
    // 200,000 different keys. Comparing each with all earlier ones would take about 20 billion
    // comparisons.
    for (int i = 0; i < 200000; ++i) text += ", \"k" + std::to_string(i) + "\": 0";
    text += ", \"tag\": 1, \"tag\": 2}}";
    auto node = SceneFileReader::parse(text, "inline");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->tag, 2);  // the last of a repeated key wins
}

TEST(SceneFile, StringEscapesAreDecoded)
{
    // In the raw string the escapes reach the reader undecoded. The pair d83d, de00 stands for one
    // character, 0x10000 + 0x3d * 0x400 + 0x200 = 0x1F600, which takes four bytes in UTF-8.
    auto node = SceneFileReader::parse(
        R"({"format":"scene-file","version":1,"root":{"name":"a\"b\\c\/d\n\u00e9\u6811\ud83d\ude00"}})", "inline");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name, "a\"b\\c/d\n\xc3\xa9\xe6\xa0\x91\xf0\x9f\x98\x80");
}

TEST(SceneFile, ByteFaultsAreLoggedWithTheirOffset)
{
    // This opening is 57 bytes long, so what a case appends begins at offset 57. With "wa" added
    // the text ends at 59, and a bad escape placed directly after it is reported at 57.
    const std::string head = R"({"format": "scene-file", "version": 1, "root": {"name": ")";
    struct Case {
        // A std::string, not a pointer, because some cases hold a NUL. For the same reason those
        // are built with an explicit length of 8; otherwise the literal would end at the NUL.
        std::string text;
        const char* expect;  // the fault and where it was found
    };
    const Case cases[] = {
        // Cut off inside a string, and after a whole member.
        {head + "wa", "unterminated string at byte 59"},
        {head + "wall\"", "unexpected end of text at byte 62"},
        // A NUL would otherwise end the text early: the reader sees it, inside a string or after the value.
        {head + std::string("wa\0ll\"}}", 8), "unexpected NUL byte at byte 59"},
        {head + std::string("wall\"}}\0", 8), "unexpected NUL byte at byte 64"},
        // A low surrogate escape with no high one before it.
        {head + R"(\udc00"}})", "bad surrogate pair"},
        // A byte-order mark cut short is no mark.
        {"\xEF\xBB{}", "unexpected character at byte 0"},
        {head + R"(\q"}})", "unknown escape at byte 57"},
    };
    for (const Case& c : cases) {
        testsupport::LogCapture log;
        EXPECT_FALSE(SceneFileReader::parse(c.text, "bad.csb"));
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << c.expect;
        EXPECT_NE(lines[0].find("scene file \"bad.csb\": "), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.expect), std::string::npos) << lines[0];
    }
}

TEST(SceneFile, LeadingByteOrderMarkIsSkipped)
{
    testsupport::LogCapture log;
    // The three bytes are the UTF-8 byte-order mark, put in front of text that is otherwise valid.
    auto node = SceneFileReader::parse("\xEF\xBB\xBF" + SceneFileWriter::write(sampleMap()), "bom.csb");
    ASSERT_TRUE(node);
    EXPECT_EQ(node->name, "map100");
    EXPECT_TRUE(log.lines().empty());
}

TEST(SceneFile, MissingFileLogsOnce)
{
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    // The folder 100 was not created either, so the whole path is missing.
    EXPECT_FALSE(SceneFileReader::readFile(dir.file("100/map100.csb")));
    EXPECT_EQ(log.count("map100.csb"), 1);
    // The line found above must be the only one, so no second layer reports the same failure.
    EXPECT_EQ(log.lines().size(), 1u);
}

}  // namespace
