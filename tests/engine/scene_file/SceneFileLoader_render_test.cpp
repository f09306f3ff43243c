// Sprites in scene files: pictures from files drawn at the described size, missing pictures as
// empty sprites that keep their rectangle.
#include "engine/scene_file/SceneFileLoader.h"

#include <gtest/gtest.h>

#include "SceneFileNodes.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestImages.h"
#include "engine/scene_file/SceneFileWriter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using engine::SceneFileNode;
using engine::Size;
using engine::Vec2;

using SceneFileLoaderRenderTest = rendertest::FileRenderTest;

// A node becomes a sprite by naming a picture file. The name is stored as given, so a test can
// pass one that does not exist or that the loader must refuse.
SceneFileNode spriteNode(int tag, const std::string& file, float x, float y, float width, float height)
{
    SceneFileNode sprite = scenefiletest::node(tag, x, y, width, height);
    sprite.spriteFile = file;
    return sprite;
}

TEST_F(SceneFileLoaderRenderTest, SpritesTakeTheirPictureAndTheDescribedSize)
{
    ASSERT_TRUE(rendertest::writePng(dir.file("red.png"), rendertest::solid(32, 16, 255, 0, 0, 255), 32, 16));
    SceneFileNode map;
    map.width = 320;
    map.height = 240;
    // A width of 64 over a 32 pixel picture gives a horizontal scale of 2. The height of 0 asks
    // for no size, so the vertical scale stays 1.
    map.children.push_back(spriteNode(20001, "red.png", 100, 100, 64, 0));  // twice the picture's width
    map.children.push_back(spriteNode(20002, "gone.png", 200, 50, 10, 20));
    ASSERT_TRUE(engine::SceneFileWriter::writeFile(dir.file("map.csb"), map));

    // Capturing starts before the load, since the missing picture is reported while the tree is
    // being built.
    testsupport::LogCapture log;
    engine::Node* root = engine::SceneFileLoader::createNode("map.csb");
    ASSERT_TRUE(root);
    auto* sprite = dynamic_cast<engine::Sprite*>(root->getChildByTag(20001));
    ASSERT_TRUE(sprite);
    // The content size stays that of the picture; the described size is reached through the scale.
    EXPECT_EQ(sprite->getContentSize(), Size(32, 16));
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), 1.0f);
    auto* empty = dynamic_cast<engine::Sprite*>(root->getChildByTag(20002));
    ASSERT_TRUE(empty);
    // With no picture to scale, the described size becomes the content size itself.
    EXPECT_EQ(empty->getContentSize(), Size(10, 20));
    // The origin is the position less half the size: 200 - 5 = 195 and 50 - 10 = 40.
    EXPECT_EQ(empty->getBoundingBox().origin, Vec2(195, 40));  // centred on its position
    EXPECT_GE(log.count("gone.png"), 1);

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->step(0.016f);
    // Centred on (100, 100): x 68..132, y 92..108.
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(70, 100), {255, 0, 0, 255})) << rendertest::readPixel(70, 100);
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(130, 95), {255, 0, 0, 255}));
    // Eight pixels beyond the right edge at 132, so the background shows.
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(140, 100), {0, 0, 0, 255}));
}

TEST_F(SceneFileLoaderRenderTest, PicturesNamedOutsideTheResourceFoldersGiveEmptySprites)
{
    // A real picture outside the search folder, reachable by each name below were it not refused.
    testsupport::TempDir outside;
    ASSERT_TRUE(rendertest::writePng(outside.file("red.png"), rendertest::solid(32, 16, 255, 0, 0, 255), 32, 16));
    // The last component of the path. Going up one level and down into it reaches the other
    // directory because both temporary directories share a parent.
    const std::string sibling = outside.path().substr(outside.path().rfind('/') + 1);
    const std::string names[] = {
        outside.file("red.png"),         // absolute
        "../" + sibling + "/red.png",    // up out of the search folder
        "..\\" + sibling + "\\red.png",  // the same with backslashes
    };
    SceneFileNode map;
    map.width = 320;
    map.height = 240;
    int tag = 30001;
    // The tags run from 30001 to 30003, and the counter ends at 30004, which bounds the loop
    // further down.
    for (const std::string& name : names) map.children.push_back(spriteNode(tag++, name, 100, 100, 64, 32));
    ASSERT_TRUE(engine::SceneFileWriter::writeFile(dir.file("escape.csb"), map));

    testsupport::LogCapture log;
    engine::Node* root = engine::SceneFileLoader::createNode("escape.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(log.count("unsafe resource name refused (scene file picture)"), 3);
    // Together with the count above, this shows that a refused name brings no second message about
    // a picture that could not be loaded.
    EXPECT_EQ(log.lines().size(), 3u) << "one line per refused name";
    for (int t = 30001; t < tag; ++t) {
        auto* sprite = dynamic_cast<engine::Sprite*>(root->getChildByTag(t));
        ASSERT_TRUE(sprite) << t;
        // The node is still built as a sprite, but without a texture.
        EXPECT_EQ(sprite->getTexture(), nullptr) << t;
        EXPECT_EQ(sprite->getContentSize(), Size(64, 32)) << "the described rectangle stays";
    }
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(root);
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->step(0.016f);
    // All three sprites are centred on this point and the outside picture is red, so a single one
    // that got loaded would colour the pixel.
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(100, 100), {0, 0, 0, 255})) << rendertest::readPixel(100, 100);
}

}  // namespace
