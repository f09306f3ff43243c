/*
 * Shows part of a plain red square through a progress timer and samples points on either side of
 * the expected cut: red means filled, black means the cleared background. Each test adds one timer
 * to its scene and then changes settings between frames on that same timer, so later checks depend
 * on the values left by earlier setters.
 */
#include "engine/render/ProgressTimer.h"

#include <gtest/gtest.h>

#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestImages.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::ProgressTimer;
using engine::Vec2;
using rendertest::readPixel;
using rendertest::Rgba;

namespace {

const Rgba kRed{255, 0, 0, 255}, kBlack{0, 0, 0, 255};

class ProgressTimerTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // The search path is set before the sprite is created, since it is loaded by bare file
        // name.
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        ASSERT_TRUE(rendertest::writePng(m_dir.file("bar.png"), rendertest::solid(10, 10, 255, 0, 0, 255), 10, 10));
        m_scene = engine::Scene::create();
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // A 100 x 100 timer centred at (160, 120): it spans 110..210 and 70..170.
    ProgressTimer* addTimer(ProgressTimer::Type type)
    {
        ProgressTimer* t = ProgressTimer::create(engine::Sprite::create("bar.png"));
        t->setType(type);
        t->setPosition(160, 120);
        // The picture is 10 x 10, so a scale of 10 gives the 100 x 100 area.
        t->setScale(10);
        m_scene->addChild(t);
        return t;
    }

    testsupport::TempDir m_dir;
    engine::Scene* m_scene = nullptr;
};

}  // namespace

TEST_F(ProgressTimerTest, BarAtHalfFillsFromTheMidpointAlongTheChangeRate)
{
    ProgressTimer* t = addTimer(ProgressTimer::Type::BAR);
    // A change rate of (1, 0) makes only the width follow the percentage, while the height stays
    // full. Starting from the left edge, 50 percent of 100 fills x from 110 to 160, so 158 is red
    // and 162 is black.
    t->setMidpoint(Vec2(0, 0));
    t->setBarChangeRate(Vec2(1, 0));
    t->setPercentage(50);
    drawFrame(m_scene);
    EXPECT_PRED3(rendertest::near, readPixel(112, 80), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(158, 160), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(162, 120), kBlack, 2);
    EXPECT_PRED3(rendertest::near, readPixel(205, 120), kBlack, 2);

    // From the middle at rate (0, 1): a band half the height about the centre.
    t->setMidpoint(Vec2(0.5f, 0.5f));
    // The percentage is still 50, so the band is 50 tall around y = 120, from 95 to 145. That puts
    // 143 inside and 147 and 93 outside, and the zero x rate leaves the full width filled.
    t->setBarChangeRate(Vec2(0, 1));
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(112, 120), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(205, 143), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(160, 147), kBlack, 2);
    EXPECT_PRED3(rendertest::near, readPixel(160, 93), kBlack, 2);
}

TEST_F(ProgressTimerTest, RadialAtHalfSweepsClockwiseFromTwelveOrReverses)
{
    ProgressTimer* t = addTimer(ProgressTimer::Type::RADIAL);
    t->setPercentage(50);
    drawFrame(m_scene);
    // The four samples lie 25 to the side of the centre and 30 above or below it, one in each
    // quarter.
    EXPECT_PRED3(rendertest::near, readPixel(185, 150), kRed, 2);  // right half shown
    EXPECT_PRED3(rendertest::near, readPixel(185, 90), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(135, 150), kBlack, 2);
    EXPECT_PRED3(rendertest::near, readPixel(135, 90), kBlack, 2);

    // The sweep still starts at twelve but runs the other way, so the same 50 percent covers the
    // left half.
    t->setReverseDirection(true);
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(135, 150), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(185, 150), kBlack, 2);

    // The direction is restored first, otherwise 25 percent would fill the top-left quarter.
    t->setReverseDirection(false);
    t->setPercentage(25);  // the top-right quarter
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(185, 150), kRed, 2);
    EXPECT_PRED3(rendertest::near, readPixel(185, 90), kBlack, 2);
    t->setPercentage(0);
    drawFrame();
    // At zero percent nothing is sent to be drawn at all, not even an empty shape.
    EXPECT_EQ(engine::Renderer::getInstance()->getDrawnBatches(), 0);
    t->setPercentage(140);  // clamped: all of it
    EXPECT_FLOAT_EQ(t->getPercentage(), 100);
    drawFrame();
    EXPECT_PRED3(rendertest::near, readPixel(135, 90), kRed, 2);
    // Just left of twelve is the last place a clockwise sweep reaches, so a circle that failed to
    // close would show here.
    EXPECT_PRED3(rendertest::near, readPixel(159, 165), kRed, 2);
}

TEST_F(ProgressTimerTest, TimersWithoutASpriteAreRefused)
{
    // The message is logged during creation, so the capture has to be in place first. The caller
    // gets null and not an empty node.
    testsupport::LogCapture log;
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    EXPECT_EQ(log.count("ProgressTimer: no sprite given"), 1);
}
