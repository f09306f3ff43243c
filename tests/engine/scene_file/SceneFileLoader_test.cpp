/*
 * Checks how a scene file on disk becomes a tree of nodes. Each test writes its files into a
 * temporary directory that serves as the search path, then loads them by relative name. One test
 * compares sizes, positions, anchors and depth order with the description, and the other expects
 * null and a single log line for files that cannot be used.
 */
#include "engine/scene_file/SceneFileLoader.h"

#include <gtest/gtest.h>

#include "engine/EngineTestFixture.h"
#include "engine/nodes/Node.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene_file/SceneFileWriter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include "engine/scene_file/SceneFileNodes.h"

namespace {

using engine::FileUtils;
using engine::Node;
using engine::SceneFileLoader;
using engine::SceneFileNode;
using engine::Size;
using engine::Vec2;
using scenefiletest::node;

class SceneFileLoaderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Dropping the instance first gives the test a fresh one, with nothing carried over from
        // earlier use.
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({dir.path()});
        // The maps are written below this folder, so it has to exist before a test writes one.
        FileUtils::getInstance()->createDirectory(dir.file("100"));
    }
    void TearDown() override
    {
        FileUtils::destroyInstance();
        EngineTest::TearDown();
    }

    testsupport::TempDir dir;
};

TEST_F(SceneFileLoaderTest, BuildsTheTreeAMapDescribes)
{
    SceneFileNode map = node(-1, 0, 0, 1300, 1100);
    map.children.push_back(node(5555, 0, 0, 1300, 1100));
    map.children.push_back(node(40001, 300, 200, 96, 64, 2));
    // Both coordinates are exact in binary, so they can be compared for equality after the trip
    // through text.
    SceneFileNode building = node(10001, 100.5f, 50.25f, 128, 64, -1);
    building.name = "wall";
    building.children.push_back(node(7, 1, 2, 3, 4));
    map.children.push_back(building);
    SceneFileNode tree = node(20001, 640, 480, 0, 0);
    // The frame name alone makes this node a sprite, which shows later in its centred anchor.
    tree.spriteFrame = "tree.png";
    map.children.push_back(tree);
    ASSERT_TRUE(engine::SceneFileWriter::writeFile(dir.file("100/map100.csb"), map));

    Node* root = SceneFileLoader::createNode("100/map100.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getContentSize(), Size(1300, 1100));
    // Direct children only: the node with tag 7 sits under the wall.
    ASSERT_EQ(root->getChildrenCount(), 4u);
    EXPECT_EQ(root->getChildByTag(5555)->getContentSize(), Size(1300, 1100));

    Node* wall = root->getChildByTag(10001);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->getName(), "wall");
    EXPECT_EQ(wall->getPosition(), Vec2(100.5f, 50.25f));
    EXPECT_EQ(wall->getLocalZOrder(), -1);
    EXPECT_EQ(wall->getAnchorPoint(), Vec2::ANCHOR_BOTTOM_LEFT);  // a plain node's rectangle starts at its position
    EXPECT_EQ(wall->getBoundingBox().origin, Vec2(100.5f, 50.25f));
    ASSERT_TRUE(wall->getChildByTag(7));
    EXPECT_EQ(wall->getChildByTag(7)->getContentSize(), Size(3, 4));

    EXPECT_EQ(root->getChildByTag(20001)->getAnchorPoint(), Vec2::ANCHOR_MIDDLE);  // sprites centre by default
    EXPECT_EQ(root->getChildByTag(40001)->getLocalZOrder(), 2);
    // Draw order follows z: the building (-1) first, the bush (2) last.
    EXPECT_EQ(root->getChildren().front()->getTag(), 10001);
    // Added as 5555, 40001, 10001, 20001 with depths 0, 2, -1, 0, so sorting moves the second to
    // the end and the third to the front.
    EXPECT_EQ(root->getChildren().back()->getTag(), 40001);
}

TEST_F(SceneFileLoaderTest, MissingOrMalformedFilesGiveNullAndOneLogLine)
{
    // The text stops in the middle of a key, so the file is found but parsing fails at a byte
    // offset.
    FileUtils::getInstance()->writeFileAtomic(dir.file("100/map101.csb"), "{\"format\": \"scene-file\", \"vers");
    struct Case {
        const char* name;
        const char* logged;
    };
    const Case cases[] = {{"100/map999.csb", "not found"}, {"100/map101.csb", "at byte"}};
    for (const Case& c : cases) {
        // A new capture for each case keeps the line count from including the case before.
        testsupport::LogCapture log;
        EXPECT_EQ(SceneFileLoader::createNode(c.name), nullptr);
        auto lines = log.lines();
        ASSERT_EQ(lines.size(), 1u) << c.name;
        EXPECT_NE(lines[0].find(c.name), std::string::npos);
        EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
    }
}

}  // namespace
