// Digit strips and button pictures need real textures, so these run with the offscreen context.
#include "Widget/WidgetNum.h"

#include <gtest/gtest.h>

#include <vector>

#include "Widget/WidgetScaleMenuItem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/TestImages.h"
#include "engine/render/Texture2D.h"
#include "support/TempDir.h"

namespace {

// Writes the pictures into a temporary directory and makes that the search path, so plain names
// such as "digits.png" resolve. The strip is 300 x 20, ten cells of 30 pixels for the digits 0 to
// 9.
class WidgetPictureTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        ASSERT_TRUE(
            rendertest::writePng(m_dir.file("digits.png"), rendertest::solid(300, 20, 255, 255, 255, 255), 300, 20));
        ASSERT_TRUE(rendertest::writePng(m_dir.file("button.png"), rendertest::solid(80, 40, 255, 0, 0, 255), 80, 40));
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // Returns the digit sprites in child order, which the tests read as left to right. The cast is
    // unchecked, so it holds only while a WidgetNum has nothing but sprites as children.
    static std::vector<engine::Sprite*> digits(WidgetNum* number)
    {
        std::vector<engine::Sprite*> out;
        for (engine::Node* child : number->getChildren()) out.push_back(static_cast<engine::Sprite*>(child));
        return out;
    }

    testsupport::TempDir m_dir;
};

}  // namespace

TEST_F(WidgetPictureTest, DigitsAreCutFromTheStripAndLaidOutByScale)
{
    // The sign is dropped: -305 is stored and drawn as 305.
    WidgetNum* number = WidgetNum::create("digits.png", -305, 1.4f, false, true, 0.2f);
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->getValue(), 305);
    std::vector<engine::Sprite*> shown = digits(number);
    ASSERT_EQ(shown.size(), 3u);
    const float cells[] = {90, 0, 150};  // 3, 0, 5 in 30-pixel cells
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i]->getTextureRect(), engine::Rect(cells[i], 0, 30, 20));
        EXPECT_FLOAT_EQ(shown[i]->getScale(), 1.4f);
        // Positions are the sprites' centres. A cell is 30 * 1.4 = 42 wide, so they fall at 21, 63
        // and 105, and the height 20 * 1.4 = 28 puts them at 14.
        EXPECT_FLOAT_EQ(shown[i]->getPositionX(), 30 * 1.4f / 2 + static_cast<float>(i) * 30 * 1.4f);
        EXPECT_FLOAT_EQ(shown[i]->getPositionY(), 14);
    }
    // One tenth of the strip per digit, scaled: 1.4 * 30 * 3 = 126.
    EXPECT_FLOAT_EQ(number->getContentSize().width, 1.4f * 300 * 3 / 10);

    number->ChangNum(42);
    EXPECT_EQ(digits(number).size(), 2u);
    EXPECT_FLOAT_EQ(number->getContentSize().width, 84);
    // Zero still draws one digit, the first cell, rather than leaving the widget empty.
    number->ChangNum(0);
    EXPECT_EQ(digits(number).size(), 1u);
    EXPECT_EQ(digits(number)[0]->getTextureRect(), engine::Rect(0, 0, 30, 20));
}

TEST_F(WidgetPictureTest, AnimatedDigitsFlyOutAndBackUnlessTheSpreadIsKept)
{
    engine::Scene* scene = drawFrame(engine::Scene::create());
    // The two widgets differ only in the fifth argument: false lets the digits return to the start
    // row, true keeps them spread.
    WidgetNum* back = WidgetNum::create("digits.png", 12, 2.0f, true, false, 0.5f);
    WidgetNum* kept = WidgetNum::create("digits.png", 12, 2.0f, true, true, 0.5f);
    scene->addChild(back);
    scene->addChild(kept);
    // W = 120: the start row is centred at scale-1 spacing, the places are at scale 2.
    for (WidgetNum* number : {back, kept}) {
        // Two digits at scale 1 take 60 of the 120, so the row begins at (120 - 60) / 2 = 30 and
        // the first centre is half a cell further on, at 45.
        EXPECT_FLOAT_EQ(digits(number)[0]->getPositionX(), 30 + 15);
        EXPECT_FLOAT_EQ(digits(number)[1]->getPositionX(), 30 + 15 + 30);
    }
    engine::Director* d = engine::Director::getInstance();
    // The step of zero lets the movement start, so that the next one covers its full 0.5 seconds.
    d->step(0.0f);
    d->step(0.5f);
    for (WidgetNum* number : {back, kept}) {
        // At scale 2 a cell is 60 wide, which puts the centres at 30 and 90.
        EXPECT_FLOAT_EQ(digits(number)[0]->getPositionX(), 30);
        EXPECT_FLOAT_EQ(digits(number)[1]->getPositionX(), 90);
    }
    // The same pair of steps runs the way back, which only the first widget makes: its second
    // digit goes from 90 to 75 and shrinks to scale 1.
    d->step(0.0f);
    d->step(0.5f);
    EXPECT_FLOAT_EQ(digits(back)[1]->getPositionX(), 75);
    EXPECT_FLOAT_EQ(digits(back)[1]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(digits(kept)[1]->getPositionX(), 90);
    EXPECT_FLOAT_EQ(digits(kept)[1]->getScale(), 2.0f);
}

TEST_F(WidgetPictureTest, OnlyAStripOfItsOwnLeavesTheTextureCache)
{
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    WidgetNum* own = WidgetNum::create("digits.png", 7, 1, false, true, 0);
    // The two calls cancel out, and the widget has no parent, so only the pool still holds it.
    own->retain();
    own->release();
    engine::Director::getInstance()->step(0.0f);  // drains the pool: the widget dies
    EXPECT_EQ(cache->getTextureForKey("digits.png"), nullptr);

    // Now the test loads the strip itself and wraps it in a frame, so the widget draws from a
    // texture that others may use. When it dies in the step below, the cached texture has to
    // remain.
    engine::Texture2D* sheet = cache->addImage("digits.png");
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(sheet, engine::Rect(0, 0, 300, 20)), "digits_frame.png");
    WidgetNum* shared = WidgetNum::createWithFrameName("digits_frame.png", 7, 1, false, true, 0);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(digits(shared).size(), 1u);
    engine::Director::getInstance()->step(0.0f);
    EXPECT_EQ(cache->getTextureForKey("digits.png"), sheet) << "a sheet's texture stays cached";
}

TEST_F(WidgetPictureTest, APressedButtonDrawsItsPictureSmallerInTheSameBox)
{
    int clicks = 0;
    WidgetScaleMenuItem* item = WidgetScaleMenuItem::create(
        "button.png", [&](engine::Ref*) { ++clicks; }, 0.95f, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(80, 40));
    // The selected image is a full-size holder with the shrunken picture inside it. The button's
    // box therefore stays 80 x 40 while pressed, and the picture sits at its middle, (40, 20).
    engine::Node* selected = item->getSelectedImage();
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->getContentSize(), engine::Size(80, 40));
    ASSERT_EQ(selected->getChildrenCount(), 1u);
    engine::Node* picture = selected->getChildren()[0];
    EXPECT_FLOAT_EQ(picture->getScale(), 0.95f);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(40, 20));
    // A null name for the disabled picture leaves that image out; the button further down passes
    // one and gets it.
    EXPECT_EQ(item->getDisabledImage(), nullptr);

    item->selected();
    EXPECT_TRUE(selected->isVisible());
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    item->unselected();
    item->activate();
    EXPECT_EQ(clicks, 1);

    WidgetScaleMenuItem* withDisabled = WidgetScaleMenuItem::create("button.png", nullptr, 0.9f, "button.png");
    ASSERT_NE(withDisabled->getDisabledImage(), nullptr);
    EXPECT_NE(WidgetScaleMenuItem::create("missing.png", nullptr, 0.95f, nullptr), nullptr)
        << "a missing picture gives an empty button, not a crash";
}
