// An edit box stretches its nine-slice background to its size and draws its text over it.
#include "engine/ui/EditBox.h"

#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "engine/render/Label.h"
#include "engine/render/NineSliceSprite.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/TestImages.h"

namespace {

using rendertest::Rgba;

using EditBoxRenderTest = rendertest::FileRenderTest;

TEST_F(EditBoxRenderTest, BackgroundFillsTheBoxAndTheTextShowsOnIt)
{
    ASSERT_TRUE(rendertest::writePng(dir.file("bg.png"), rendertest::solid(12, 12, 0, 0, 255, 255), 12, 12));
    // The stretchable middle is the 4 x 4 square starting at (4, 4), which leaves a border of 4
    // pixels on all sides of the 12 x 12 picture.
    auto* background = engine::NineSliceSprite::create("bg.png", engine::Rect(), engine::Rect(4, 4, 4, 4));
    ASSERT_TRUE(background);
    auto* box = engine::EditBox::create(engine::Size(200, 40), background);
    box->setFontSize(28);
    box->setFontColor(engine::Color3B(255, 255, 255));
    box->setText("WWWW");
    box->setPosition(160, 120);  // x 60..260, y 100..140
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(box);
    auto* director = engine::Director::getInstance();
    director->runWithScene(scene);
    director->step(0.016f);

    const Rgba blue{0, 0, 255, 255}, black{0, 0, 0, 255};
    // This point and the next lie 2 to 3 pixels inside opposite corners, so the background must
    // reach both ends. The two after them lie 5 pixels outside the left and right edges.
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(62, 102), blue)) << rendertest::readPixel(62, 102);
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(257, 137), blue)) << rendertest::readPixel(257, 137);
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(55, 120), black));
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(265, 120), black));
    // Some pixel of the label's box is lit by the glyphs (white over blue).
    const engine::Label* label = box->getLabel();
    ASSERT_TRUE(label);
    engine::Rect text = label->getBoundingBox();
    int lit = 0;
    // The label's rectangle is relative to the box, whose left edge is at 60, hence the offset.
    // The scan follows the row through the box's middle.
    for (int x = 60 + static_cast<int>(text.getMinX()); x < 60 + static_cast<int>(text.getMaxX()); ++x) {
        Rgba p = rendertest::readPixel(x, 120);
        // The background has neither red nor green, so both being high means a glyph covers the
        // pixel.
        if (p.r > 128 && p.g > 128) ++lit;
    }
    EXPECT_GT(lit, 4);
}

}  // namespace
