/*
 * Builds labels from TrueType fonts and judges them either by size and line count straight after a
 * setter, with no frame drawn, or by reading back pixels of the 320 x 240 offscreen frame. Each
 * test starts with a new scene; drawFrame(m_scene) puts it on screen, and a later drawFrame()
 * draws that same scene again with whatever has changed. Screen y grows upward, so a larger y in a
 * pixel check is higher up the text.
 */
#include "engine/render/Label.h"

#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontFreeType.h"
#include "engine/render/RenderTestView.h"
#include "support/LogCapture.h"

using engine::Color4B;
using engine::Label;
using engine::TextHAlignment;
using rendertest::readPixel;
using rendertest::Rgba;

namespace {

const char* kDejaVu = engine::FontFreeType::FALLBACK_LATIN;

class LabelTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        // The base set-up destroys and rebuilds the director and installs a renderer, so it runs
        // before the scene is made.
        RenderTest::SetUp();
        m_scene = engine::Scene::create();
    }
    void TearDown() override
    {
        // Fonts are released last, once the director, the texture caches and the renderer are
        // gone.
        RenderTest::TearDown();
        engine::FontFreeType::releaseAll();
    }

    // Counts frame pixels in a box whose colour is near `c`.
    int countNear(int x0, int y0, int x1, int y1, const Rgba& c, int tolerance = 40)
    {
        // The box is half open: x1 and y1 are not read, so boxes that share an edge count no pixel
        // twice. With the default tolerance a red of 215 still counts as 255, which lets in
        // slightly blended glyph edges.
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) n += rendertest::near(readPixel(x, y), c, tolerance) ? 1 : 0;
        }
        return n;
    }

    engine::Scene* m_scene = nullptr;
};

}  // namespace

TEST_F(LabelTest, GlyphPixelsAppearWhereTheTextIs)
{
    // "I" in DejaVu is one upright bar in the middle of its advance.
    Label* label = Label::createWithTTF("I", kDejaVu, 100);
    ASSERT_NE(label, nullptr);
    label->setTextColor(Color4B(255, 0, 0, 255));
    label->setPosition(160, 120);
    m_scene->addChild(label);
    drawFrame(m_scene);
    const engine::Size& size = label->getContentSize();
    EXPECT_GT(size.width, 20);
    EXPECT_GT(size.height, 100);
    EXPECT_PRED3(rendertest::near, readPixel(160, 130), (Rgba{255, 0, 0, 255}), 8);  // the stem
    // This is 80 below the label's centre, so the point is outside any glyph box less than 160
    // tall.
    EXPECT_PRED3(rendertest::near, readPixel(160, 40), (Rgba{0, 0, 0, 255}), 2);     // below the glyph box
    // Halving the width to find the left edge relies on the label being anchored at its middle by
    // default.
    int left = static_cast<int>(160 - size.width / 2);
    EXPECT_EQ(countNear(left - 10, 60, left + 3, 180, Rgba{255, 0, 0, 255}), 0);  // left bearing is empty
    // The box holds 20 x 100 = 2000 pixels, and the stem has to fill more than a quarter of them.
    EXPECT_GT(countNear(150, 80, 170, 180, Rgba{255, 0, 0, 255}), 500);
}

TEST_F(LabelTest, LongLinesWrapAtSpacesAndBetweenCjkCharacters)
{
    Label* latin = Label::createWithTTF("aaa bbb ccc", kDejaVu, 20);
    float oneLine = latin->getContentSize().height;
    float full = latin->getContentSize().width;
    // Nothing is drawn in this test: the new limit has to show in the line count and size as soon
    // as they are asked for.
    latin->setMaxLineWidth(full * 0.5f);
    EXPECT_EQ(latin->getStringNumLines(), 3);  // "aaa bbb" is wider than half: one word a line
    EXPECT_LE(latin->getContentSize().width, full * 0.5f);
    EXPECT_NEAR(latin->getContentSize().height, oneLine * 3, 1);

    Label* han = Label::createWithTTF("\xe4\xb8\x80\xe4\xba\x8c\xe4\xb8\x89\xe5\x9b\x9b\xe4\xba\x94\xe5\x85\xad",
                                      "fonts/FZY3JW.TTF", 20);  // six CJK characters, no spaces
    float hanWidth = han->getContentSize().width;
    // A third of the width holds two of the six characters, and the extra 1 absorbs rounding. If
    // the text measured 120, the limit would be 41: two characters take 40, a third would need 60,
    // so there are three lines.
    han->setMaxLineWidth(hanWidth / 3 + 1);
    EXPECT_EQ(han->getStringNumLines(), 3);

    Label* longWord = Label::createWithTTF("abcdefghijklmnop", kDejaVu, 20);
    float limit = longWord->getContentSize().width / 2;
    longWord->setMaxLineWidth(limit);
    // Glyph widths differ, so a cut at half the width may leave a remainder for a third line;
    // hence at least 2 and not exactly 2.
    EXPECT_GE(longWord->getStringNumLines(), 2);  // cut where it must
    EXPECT_LE(longWord->getContentSize().width, limit);

    Label* lines = Label::createWithTTF("one\ntwo\n\nfour", kDejaVu, 20);
    // The empty line between the two adjacent newlines counts as a line too.
    EXPECT_EQ(lines->getStringNumLines(), 4);
}

TEST_F(LabelTest, MissingFontFallsBackAndIsReportedOncePerName)
{
    // The capture starts before the first label is made, as the message comes while a label is
    // being created. Both labels still get real glyph widths, while the second adds no message.
    testsupport::LogCapture log;
    Label* a = Label::createWithTTF("abc", "fonts/NoSuchFont.TTF", 20);
    Label* b = Label::createWithTTF("def", "fonts/NoSuchFont.TTF", 20);
    EXPECT_GT(a->getContentSize().width, 10);
    EXPECT_GT(b->getContentSize().width, 10);
    EXPECT_EQ(log.count("Label: font fonts/NoSuchFont.TTF not found"), 1);
}

TEST_F(LabelTest, AlignmentOutlineAndShadowDrawAroundTheText)
{
    // A wide box with "I" aligned right: its stem sits near the box's right edge.
    Label* right = Label::createWithTTF("I", kDejaVu, 60, engine::Size(200, 80), TextHAlignment::RIGHT);
    // With the anchor at the bottom left, the box spans 10..210 by 10..90, which gives the limits
    // of the green counts below.
    right->setAnchorPoint(engine::Vec2(0, 0));
    right->setPosition(10, 10);
    right->setTextColor(Color4B(0, 255, 0, 255));
    m_scene->addChild(right);

    Label* outlined = Label::createWithTTF("Ag", kDejaVu, 60);
    outlined->enableOutline(Color4B(0, 0, 255, 255), 4);
    outlined->setTextColor(Color4B(255, 255, 255, 255));
    outlined->setAnchorPoint(engine::Vec2(0, 0));
    outlined->setPosition(10, 120);
    m_scene->addChild(outlined);

    // No text colour is set here: the white counted for this label further down is the default
    // fill.
    Label* shadowed = Label::createWithTTF("Ag", kDejaVu, 60);
    shadowed->enableShadow(Color4B(255, 0, 0, 255), engine::Size(10, -10));
    shadowed->setAnchorPoint(engine::Vec2(0, 0));
    shadowed->setPosition(150, 120);
    m_scene->addChild(shadowed);
    drawFrame(m_scene);

    EXPECT_EQ(right->getContentSize(), engine::Size(200, 80));
    EXPECT_GT(countNear(170, 10, 210, 90, Rgba{0, 255, 0, 255}), 100);
    EXPECT_EQ(countNear(10, 10, 150, 90, Rgba{0, 255, 0, 255}), 0);

    EXPECT_GT(countNear(10, 120, 80, 200, Rgba{255, 255, 255, 255}), 100);  // fill
    EXPECT_GT(countNear(10, 120, 80, 200, Rgba{0, 0, 255, 255}), 100);      // outline ring
    EXPECT_GT(countNear(150, 120, 230, 200, Rgba{255, 0, 0, 255}), 100);    // shadow, offset right and down
    EXPECT_GT(countNear(150, 120, 230, 200, Rgba{255, 255, 255, 255}), 100);

    // A parent's cascading tint scales the baked colours: white fill under a red tint is red.
    auto* parent = engine::Node::create();
    parent->setCascadeColorEnabled(true);
    // Removing the label drops the old parent's reference, which may be the last one. The extra
    // retain carries it over until the new parent holds it, and the release then gives that
    // reference back.
    outlined->retain();
    outlined->removeFromParent();
    parent->addChild(outlined);
    outlined->release();
    m_scene->addChild(parent);
    parent->setColor(engine::Color3B(255, 0, 0));
    drawFrame();
    // Channels multiply, so the blue outline turns black under the red tint (255 x 0 in blue) and
    // only the former white fill stays visible, as red.
    EXPECT_EQ(countNear(10, 120, 80, 200, Rgba{255, 255, 255, 255}), 0);
    EXPECT_GT(countNear(10, 120, 80, 200, Rgba{255, 0, 0, 255}), 100);

    // Fading the label scales every texel.
    outlined->setOpacity(0);
    shadowed->setOpacity(0);
    right->setOpacity(0);
    drawFrame();
    // All 76,800 pixels must match the opaque black clear colour, so outline and shadow have to
    // fade along with the fill.
    EXPECT_EQ(countNear(0, 0, 320, 240, Rgba{0, 0, 0, 255}, 2), 320 * 240);
}

TEST_F(LabelTest, EmptyTextHasNoSizeAndDrawsNothing)
{
    Label* label = Label::createWithTTF("", kDejaVu, 20);
    EXPECT_EQ(label->getContentSize(), engine::Size(0, 0));
    EXPECT_EQ(label->getTexture(), nullptr);
    m_scene->addChild(label);
    drawFrame(m_scene);
    EXPECT_EQ(engine::Renderer::getInstance()->getDrawnBatches(), 0);
    // The same label gains a size and a texture from the new string without another frame being
    // drawn.
    label->setString("x");
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_NE(label->getTexture(), nullptr);
}
