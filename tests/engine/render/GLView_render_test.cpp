#include "engine/render/GLView.h"

#include <gtest/gtest.h>

#include "engine/render/GLError.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTestView.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::GLView;
using engine::ResolutionPolicy;
using engine::TouchPhase;
using rendertest::RenderTest;

class GLViewTest : public RenderTest {};

TEST_F(GLViewTest, ContextHasTheRequestedBits)
{
    GLint red, alpha, depth, stencil;
    glGetIntegerv(GL_RED_BITS, &red);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(red, 8);
    EXPECT_EQ(alpha, 8);
    EXPECT_GE(depth, 24);
    EXPECT_EQ(stencil, 8);
    EXPECT_TRUE(rendertest::view()->isOpenGLReady());
    EXPECT_EQ(rendertest::view()->getViewName(), "render-test");
}

TEST_F(GLViewTest, ShowAllKeepsOneScaleAndCentresTheViewport)
{
    GLView* v = rendertest::view();
    struct Case {
        float fw, fh, dw, dh;
        float scale, vx, vy, vw, vh;
    } cases[] = {
        {320, 240, 160, 120, 2, 0, 0, 320, 240},                         // same aspect
        {320, 240, 1334, 750, 0.2398801f, 0, 30.0449f, 320, 179.9101f},  // wider design: bars top and bottom
        {320, 240, 100, 200, 1.2f, 100, 0, 120, 240},                    // taller design: bars left and right
    };
    for (const Case& c : cases) {
        v->setFrameSize(c.fw, c.fh);
        v->setDesignResolutionSize(c.dw, c.dh, ResolutionPolicy::SHOW_ALL);
        EXPECT_NEAR(v->getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(v->getScaleY(), c.scale, 1e-4);
        EXPECT_NEAR(v->getViewPortRect().x, c.vx, 1e-3);
        EXPECT_NEAR(v->getViewPortRect().y, c.vy, 1e-3);
        EXPECT_NEAR(v->getViewPortRect().width, c.vw, 1e-3);
        EXPECT_NEAR(v->getViewPortRect().height, c.vh, 1e-3);
    }
    v->setDesignResolutionSize(100, 200, ResolutionPolicy::EXACT_FIT);
    EXPECT_FLOAT_EQ(v->getScaleX(), 3.2f);
    EXPECT_FLOAT_EQ(v->getScaleY(), 1.2f);

    testsupport::LogCapture log;
    v->setDesignResolutionSize(0, 100, ResolutionPolicy::SHOW_ALL);
    EXPECT_EQ(log.count("ignoring design resolution"), 1);
    EXPECT_FLOAT_EQ(v->getDesignWidth(), 100);
    v->setDesignResolutionSize(320, 240, ResolutionPolicy::SHOW_ALL);
}

TEST_F(GLViewTest, TouchesArriveInDesignPointsWithTheOriginBottomLeft)
{
    auto* v = rendertest::view();
    v->setDesignResolutionSize(100, 200, ResolutionPolicy::SHOW_ALL);  // scale 1.2, bars of 100 px left and right
    std::vector<std::tuple<TouchPhase, int, float, float>> got;
    v->setTouchHandler([&](TouchPhase p, int id, float x, float y) { got.emplace_back(p, id, x, y); });
    std::vector<std::pair<int, bool>> keys;
    v->setKeyHandler([&](int code, bool down) { keys.emplace_back(code, down); });

    v->injectTouch(TouchPhase::Began, 0, 100, 240);  // bottom-left corner of the design area
    v->injectTouch(TouchPhase::Ended, 0, 220, 0);    // top-right corner
    v->injectKey(engine::kKeyCodeBack, true);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(std::get<0>(got[0]), TouchPhase::Began);
    EXPECT_NEAR(std::get<2>(got[0]), 0, 1e-4);
    EXPECT_NEAR(std::get<3>(got[0]), 0, 1e-4);
    EXPECT_NEAR(std::get<2>(got[1]), 100, 1e-4);
    EXPECT_NEAR(std::get<3>(got[1]), 200, 1e-4);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].first, 6);
    v->setTouchHandler(nullptr);
    v->setKeyHandler(nullptr);
    v->setDesignResolutionSize(320, 240, ResolutionPolicy::SHOW_ALL);
}

TEST_F(GLViewTest, GLErrorsAreLoggedWithFileFunctionAndLine)
{
    testsupport::LogCapture log;
    EXPECT_EQ(ENGINE_CHECK_GL_ERROR(), 0);
    glBindTexture(0x1234, 0);  // GL_INVALID_ENUM
    int line = __LINE__ + 1;
    EXPECT_EQ(ENGINE_CHECK_GL_ERROR(), 1);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "OpenGL error 0x0500 in " __FILE__ " TestBody " + std::to_string(line));
}

TEST_F(GLViewTest, ScreenshotWritesTheFrameTopRowFirst)
{
    testsupport::TempDir dir;
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, rendertest::kFrameWidth, 10);  // the bottom 10 rows red
    glClearColor(1, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    ASSERT_TRUE(rendertest::view()->saveFrameToPNG(dir.file("shot.png")));

    engine::Image img;
    ASSERT_TRUE(img.initWithImageFile(dir.file("shot.png")));
    ASSERT_EQ(img.getWidth(), rendertest::kFrameWidth);
    ASSERT_EQ(img.getHeight(), rendertest::kFrameHeight);
    const auto& d = img.getData();
    size_t top = 0;
    size_t bottom = (static_cast<size_t>(rendertest::kFrameHeight) - 1) * rendertest::kFrameWidth * 4;
    EXPECT_EQ(d[top], 0);
    EXPECT_EQ(d[top + 3], 255);  // saved opaque
    EXPECT_EQ(d[bottom], 255);
    EXPECT_EQ(d[bottom + 1], 0);

    testsupport::LogCapture log;
    EXPECT_FALSE(rendertest::view()->saveFrameToPNG(dir.file("no/such/folder/shot.png")));
    EXPECT_EQ(log.count("cannot write"), 1);
}
