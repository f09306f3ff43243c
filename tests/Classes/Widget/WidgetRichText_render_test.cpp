// Inline pictures need real textures, so these run with the offscreen GL context.
#include "Widget/WidgetRichText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "engine/platform/FileUtils.h"
#include "engine/render/Label.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestImages.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// The picture is stored as icon/gold.png in a subfolder, while the tags name it "icon/gold",
// without the extension.
class WidgetRichTextPictures : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        std::filesystem::create_directories(m_dir.file("icon"));
        ASSERT_TRUE(
            rendertest::writePng(m_dir.file("icon/gold.png"), rendertest::solid(30, 40, 255, 200, 0, 255), 30, 40));
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // At size 20 each ASCII character is estimated at 10 wide, and the spacing of 2 is added to
    // each line, so a line of plain text takes 22. The height of 1 is only a start value, as the
    // block grows with its lines.
    static WidgetRichText* make(const char* text, float width, float imageScale = 1.0f)
    {
        return WidgetRichText::create(text, engine::Size(width, 1), 2, "fonts/FZY3JW.TTF", 20, engine::Color3B::WHITE,
                                      imageScale);
    }
    // Text runs are labels and are skipped, leaving only the inline pictures.
    static std::vector<engine::Sprite*> picturesOf(WidgetRichText* block)
    {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : block->getChildren()) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) out.push_back(sprite);
        }
        return out;
    }

    testsupport::TempDir m_dir;
};

}  // namespace

TEST_F(WidgetRichTextPictures, APictureSitsOnItsLineAndRaisesIt)
{
    WidgetRichText* block = make("ab{i icon/gold}c", 100);
    std::vector<engine::Sprite*> pictures = picturesOf(block);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(block->getLayout().imageName, "icon/gold");
    // The line is 40 high (the picture), so the block is 2 + 40; a, b, picture, c = 10+10+30+10.
    EXPECT_EQ(block->getContentSize(), engine::Size(60, 42));
    // The picture's centre is half its height, 20, below the block's top, so the spacing lies
    // beneath it.
    EXPECT_FLOAT_EQ(pictures[0]->getPositionY(), 42 - 20);
    float left = pictures[0]->getPositionX() - 15;
    EXPECT_GE(left, 0);
}

TEST_F(WidgetRichTextPictures, APictureThatDoesNotFitStartsANewLine)
{
    WidgetRichText* block = make("abcdefg{i icon/gold}", 90);
    std::vector<engine::Sprite*> pictures = picturesOf(block);
    ASSERT_EQ(pictures.size(), 1u);
    // 70 + 30 > 90: the picture opens the second line, at its left edge.
    EXPECT_FLOAT_EQ(pictures[0]->getPositionX(), 15);
    // Measured from the top: the first line takes 22, and the picture's centre is 20 below that.
    EXPECT_FLOAT_EQ(block->getContentSize().height - pictures[0]->getPositionY(), 22 + 20);

    WidgetRichText* scaled = make("{i icon/gold}", 90, 0.5f);
    ASSERT_EQ(picturesOf(scaled).size(), 1u);
    EXPECT_FLOAT_EQ(picturesOf(scaled)[0]->getScale(), 0.5f);
    // At half scale the picture is 15 wide, so its centre is at 7.5.
    EXPECT_FLOAT_EQ(picturesOf(scaled)[0]->getPositionX(), 7.5f);
}

TEST_F(WidgetRichTextPictures, MissingOrUnsafeNamesDrawTheTagAsText)
{
    // This file really exists beside the temporary directory, so "../outside" can only fail
    // because the name is refused, not because nothing is there.
    ASSERT_TRUE(rendertest::writePng(m_dir.path() + "/../outside.png", rendertest::solid(4, 4, 0, 0, 0, 255), 4, 4));
    testsupport::LogCapture log;
    for (const char* text : {"{i icon/none}", "{i ../outside}", "{i /etc/hostname}", "{i icon\\gold}"}) {
        WidgetRichText* block = make(text, 500);
        EXPECT_TRUE(picturesOf(block).empty()) << text;
        ASSERT_EQ(block->getChildrenCount(), 1u) << text;
        EXPECT_EQ(static_cast<engine::Label*>(block->getChildren()[0])->getString(), text);
    }
    // "icon/none" is an acceptable name whose file is missing, so it logs no refusal. The parent
    // path, the absolute path and the backslash make the three.
    EXPECT_EQ(log.count("unsafe resource name refused (rich-text picture)"), 3);
    // The file lies outside m_dir, so the test removes it itself.
    std::filesystem::remove(m_dir.path() + "/../outside.png");
}
