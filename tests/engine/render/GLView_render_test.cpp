/*
 * Checks the view on the shared 320 x 240 offscreen frame: context bits, the mapping between
 * design points and frame pixels, input delivery, error logging and screenshots. Setting a design
 * size fixes the scale and viewport, and both the scissor box and incoming touches are then
 * converted through them. The tests therefore set the design size first and compare with numbers
 * worked out from it.
 */
#include "engine/render/GLView.h"

#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/GLError.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTestView.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

using engine::GLView;
using engine::ResolutionPolicy;
using EventCode = engine::EventTouch::EventCode;
using rendertest::RenderTest;

class GLViewTest : public RenderTest {};

TEST_F(GLViewTest, ContextHasTheRequestedBits)
{
    // The sizes of the colour, depth and stencil buffers are read back from the live context, so
    // they show what was granted and not just what was asked for.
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
    // The scale is the smaller of 320 / dw and 240 / dh, and the leftover is split evenly. For
    // 1334 x 750 that is 0.23988, the smaller of 0.23988 and 0.32; the height becomes 179.91 and
    // each bar (240 - 179.91) / 2 = 30.045.
    struct Case {
        float dw, dh;
        float scale, vx, vy, vw, vh;
    } cases[] = {
        {160, 120, 2, 0, 0, 320, 240},                         // same aspect
        {1334, 750, 0.2398801f, 0, 30.0449f, 320, 179.9101f},  // wider design: bars top and bottom
        {100, 200, 1.2f, 100, 0, 120, 240},                    // taller design: bars left and right
    };
    for (const Case& c : cases) {
        v->setDesignResolutionSize(c.dw, c.dh, ResolutionPolicy::ShowAll);
        EXPECT_EQ(v->getDesignResolutionSize(), engine::Size(c.dw, c.dh));
        EXPECT_NEAR(v->getScaleX(), c.scale, 1e-4);
        EXPECT_NEAR(v->getScaleY(), c.scale, 1e-4);
        engine::Rect vp = v->getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.vx, 1e-3);
        EXPECT_NEAR(vp.origin.y, c.vy, 1e-3);
        EXPECT_NEAR(vp.size.width, c.vw, 1e-3);
        EXPECT_NEAR(vp.size.height, c.vh, 1e-3);
    }
    // The scissor box in points lands in frame pixels through the same scale and viewport.
    v->setDesignResolutionSize(80, 120, ResolutionPolicy::ShowAll);  // scale 2, 80 px bars left and right
    v->setScissorInPoints(10, 20, 50, 100);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    // x is 80 + 10 * 2 = 100, while y is 20 * 2 = 40 with no bar below. Width and height are only
    // scaled, giving 100 and 200; adding the bar to them would be wrong.
    EXPECT_EQ(box[0], 100);
    EXPECT_EQ(box[1], 40);
    EXPECT_EQ(box[2], 100);
    EXPECT_EQ(box[3], 200);
}

TEST_F(GLViewTest, TouchesAndKeysReachTheDispatcherInDesignPoints)
{
    auto* v = rendertest::view();
    v->setDesignResolutionSize(100, 200, ResolutionPolicy::ShowAll);  // scale 1.2, bars of 100 px left and right
    std::vector<std::pair<char, engine::Vec2>> got;
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        got.emplace_back('b', t->getLocation());
        return true;
    };
    touches->onTouchEnded = [&](engine::Touch* t, engine::Event*) { got.emplace_back('e', t->getLocation()); };
    std::vector<engine::KeyCode> keys;
    auto* keyboard = engine::EventListenerKeyboard::create();
    keyboard->onKeyPressed = [&](engine::KeyCode k, engine::Event*) { keys.push_back(k); };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(touches, 1);
    dispatcher->addEventListenerWithFixedPriority(keyboard, 1);

    // Injected positions are frame pixels from the top left. Here x is (100 - 100) / 1.2 = 0, and
    // y 240 is the bottom edge, so 0 too.
    v->injectTouch(EventCode::Began, 0, 100, 240);  // bottom-left corner of the design area
    v->injectTouch(EventCode::Ended, 0, 220, 0);    // top-right corner
    v->injectKey(engine::KeyCode::Back, true);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(got[0].second.fuzzyEquals(engine::Vec2(0, 0), 1e-4f));
    // (220 - 100) / 1.2 = 100, and the full 240 pixels of height / 1.2 = 200.
    EXPECT_TRUE(got[1].second.fuzzyEquals(engine::Vec2(100, 200), 1e-4f));
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(static_cast<int>(keys[0]), 6);
}

TEST_F(GLViewTest, GLErrorsAreLoggedWithFileFunctionAndLine)
{
    testsupport::LogCapture log;
    // Starting from no pending error makes sure that the single one counted below comes from the
    // bad bind.
    EXPECT_EQ(ENGINE_CHECK_GL_ERROR(), 0);
    glBindTexture(0x1234, 0);  // GL_INVALID_ENUM
    // The check must stay on the very next line, because its line number is part of the expected
    // message. Anything put between the two breaks the test.
    int line = __LINE__ + 1;
    EXPECT_EQ(ENGINE_CHECK_GL_ERROR(), 1);
    auto lines = log.lines();
    ASSERT_EQ(lines.size(), 1u);
    // TestBody is the method that googletest generates around the test's code, so that is the
    // function name logged.
    EXPECT_EQ(lines[0], "OpenGL error 0x0500 in " __FILE__ " TestBody " + std::to_string(line));
}

TEST_F(GLViewTest, ScreenshotWritesTheFrameTopRowFirst)
{
    testsupport::TempDir dir;
    glEnable(GL_SCISSOR_TEST);
    // glClear respects the scissor box, and GL counts rows from the bottom, so only the lowest 10
    // rows turn red and the rest keeps its content.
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
    // First byte of the last row: 239 rows of 320 pixels at 4 bytes, or 305920. Red must be found
    // here and not at offset 0, which proves that the rows were turned over on saving.
    size_t bottom = (static_cast<size_t>(rendertest::kFrameHeight) - 1) * rendertest::kFrameWidth * 4;
    EXPECT_EQ(d[top], 0);
    EXPECT_EQ(d[top + 3], 255);  // saved opaque
    EXPECT_EQ(d[bottom], 255);
    EXPECT_EQ(d[bottom + 1], 0);

    testsupport::LogCapture log;
    // The parent folder does not exist, so opening the file fails; the call returns false and logs
    // one line.
    EXPECT_FALSE(rendertest::view()->saveFrameToPNG(dir.file("no/such/folder/shot.png")));
    EXPECT_EQ(log.count("cannot write"), 1);
}
