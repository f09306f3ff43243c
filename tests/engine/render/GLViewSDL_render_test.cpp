/*
 * Opens real SDL windows on the offscreen driver and checks how window events become touches, key
 * codes, frame sizes and shown or fullscreen state. Most input is built by the small helpers and
 * passed straight to handleEvent(), while quitting and size changes go through SDL's own queue and
 * need pollEvents(). The driver variable is set before SDL starts its video part. Each test drops
 * its view before SDL_Quit(), since the RefPtr would otherwise let go at the end of the scope,
 * after SDL is gone.
 */
#include "engine/render/GLViewSDL.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/RenderTestView.h"
#include "support/LogCapture.h"

using engine::GLViewSDL;
using EventCode = engine::EventTouch::EventCode;

namespace {

// Builds a button event with all other fields zero. The position is in window pixels from the top
// left, as SDL reports it.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The button mask in motion.state stays zero even for a drag, so the view must know from the
// earlier button event that the finger is down.
SDL_Event mouseMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The repeat field stays 0, which marks a fresh press; the fullscreen test sets it by hand for a
// held key.
SDL_Event key(Uint32 type, SDL_Keycode sym)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

}  // namespace

// SDL's offscreen video driver gives a real window object and ES context without a display.
// The fixture's offscreen view also keeps Mesa's libraries loaded after SDL lets go of them.
class GLViewSDLTest : public rendertest::RenderTest {};

TEST_F(GLViewSDLTest, MouseIsOneFingerBackKeysAreCodeSixBattleKeysHaveTheirOwnAndClosingEndsTheLoop)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::RefPtr<GLViewSDL> view = GLViewSDL::create("sdl-test", 200, 100);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(view->getFrameSize(), engine::Size(200, 100));
    GLint stencil = 0;
    // This asks the current context, so it holds for the new window only because creating the view
    // made its context current.
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(stencil, 8);

    view->setDesignResolutionSize(400, 200, engine::ResolutionPolicy::ShowAll);
    std::vector<std::tuple<char, int, engine::Vec2>> touches;
    std::vector<std::pair<int, bool>> keys;
    auto* fingers = engine::EventListenerTouchOneByOne::create();
    fingers->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        touches.emplace_back('b', t->getId(), t->getLocation());
        // Returning true claims the touch, so the move and the end that follow reach this listener
        // as well.
        return true;
    };
    fingers->onTouchMoved = [&](engine::Touch* t, engine::Event*) {
        touches.emplace_back('m', t->getId(), t->getLocation());
    };
    fingers->onTouchEnded = [&](engine::Touch* t, engine::Event*) {
        touches.emplace_back('e', t->getId(), t->getLocation());
    };
    auto* board = engine::EventListenerKeyboard::create();
    board->onKeyPressed = [&](engine::KeyCode k, engine::Event*) { keys.emplace_back(static_cast<int>(k), true); };
    board->onKeyReleased = [&](engine::KeyCode k, engine::Event*) { keys.emplace_back(static_cast<int>(k), false); };
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(fingers, 1);
    dispatcher->addEventListenerWithFixedPriority(board, 1);

    const SDL_Event events[] = {
        mouseMotion(5, 5),  // no button held: no touch
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 90),
        mouseMotion(20, 80),
        mouseButton(SDL_MOUSEBUTTONUP, 30, 70),
        mouseButton(SDL_MOUSEBUTTONDOWN, 30, 70, SDL_BUTTON_RIGHT),  // other buttons are not fingers
        key(SDL_KEYDOWN, SDLK_ESCAPE),
        key(SDL_KEYUP, SDLK_ESCAPE),
        key(SDL_KEYDOWN, SDLK_BACKSPACE),
        key(SDL_KEYDOWN, SDLK_a),  // one of the battle's keys
        key(SDL_KEYUP, SDLK_a),
        key(SDL_KEYDOWN, SDLK_q),  // a key the game does not listen to
        key(SDL_KEYDOWN, SDLK_KP_3),
    };
    // The events run in table order on one view, because the move counts as a drag only after the
    // press before it.
    for (const SDL_Event& e : events) view->handleEvent(e);

    // Of the five mouse events three count: press, drag and release. The motion before the press
    // and the right button leave no entry.
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(std::get<0>(touches[0]), 'b');
    EXPECT_EQ(std::get<0>(touches[1]), 'm');
    EXPECT_EQ(std::get<0>(touches[2]), 'e');
    EXPECT_EQ(std::get<1>(touches[0]), 0);
    // Scale 0.5: window (10, 90) is design (20, 20) measured from the bottom left.
    EXPECT_TRUE(std::get<2>(touches[0]).fuzzyEquals(engine::Vec2(20, 20), 1e-4f));
    // Window (30, 70) is 30 pixels up from the bottom of the 100 pixel frame, and 30 / 0.5 gives
    // 60 on both axes.
    EXPECT_TRUE(std::get<2>(touches[2]).fuzzyEquals(engine::Vec2(60, 60), 1e-4f));
    // Seven key events give six entries, as q is dropped without a trace. Escape and Backspace
    // both arrive as code 6, and the keypad 3 as the ordinary digit.
    ASSERT_EQ(keys.size(), 6u);
    EXPECT_EQ(keys[0], std::make_pair(6, true));
    EXPECT_EQ(keys[1], std::make_pair(6, false));
    EXPECT_EQ(keys[2], std::make_pair(6, true));
    EXPECT_EQ(keys[3], std::make_pair(static_cast<int>(engine::KeyCode::A), true));
    EXPECT_EQ(keys[4], std::make_pair(static_cast<int>(engine::KeyCode::A), false));
    EXPECT_EQ(keys[5], std::make_pair(static_cast<int>(engine::KeyCode::Digit3), true));

    // Checked after the key events, so this also shows that pressing Escape does not close the
    // window by itself.
    EXPECT_FALSE(view->windowShouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    view->pollEvents();
    EXPECT_TRUE(view->windowShouldClose());
    view.reset();
    SDL_Quit();
}

namespace {

// Addresses the event to the window whose context is current, so a view must exist before this is
// called.
SDL_Event windowEvent(Uint8 what)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.window.event = what;
    return e;
}

// Where a show-all frame of `frame` draws the design point `design` of a 1334 x 750 design area, in
// window pixels (origin top left): the area is scaled uniformly and centred, bands on either side.
engine::Vec2 windowPixelOf(const engine::Vec2& design, const engine::Size& frame)
{
    // The smaller ratio wins, so the whole area fits. For 800 x 800 the ratios are 0.5997 and
    // 1.0667; at 0.5997 the area is 800 x 449.78.
    float scale = std::min(frame.width / 1334.0f, frame.height / 750.0f);
    float bandX = (frame.width - 1334.0f * scale) / 2, bandY = (frame.height - 750.0f * scale) / 2;
    // The last step flips y, because design points count from the bottom and window pixels from
    // the top. In a 1600 x 750 frame the scale is 1 and bandX is 133, so design (0, 0) lands on
    // window (133, 750).
    return engine::Vec2(bandX + design.x * scale, frame.height - (bandY + design.y * scale));
}

}  // namespace

TEST_F(GLViewSDLTest, AfterEveryResizeTouchesLandWhereTheDesignAreaIsDrawn)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::RefPtr<GLViewSDL> view = GLViewSDL::create("sdl-test", 1334, 750);
    ASSERT_TRUE(view);
    auto* director = engine::Director::getInstance();
    view->setDesignResolutionSize(1334, 750, engine::ResolutionPolicy::ShowAll);
    std::vector<engine::Vec2> began;
    auto* fingers = engine::EventListenerTouchOneByOne::create();
    fingers->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        began.push_back(t->getLocation());
        return true;
    };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(fingers, 1);

    struct Case {
        int width, height;  // the window after the person resized it
        engine::Rect viewport;
    };
    // All sizes are applied to the same view one after another, so a viewport left over from an
    // earlier size would show, above all in the return to 1334 x 750.
    const Case cases[] = {
        {1334, 750, {0, 0, 1334, 750}},          // as opened: 1:1
        {667, 375, {0, 0, 667, 375}},            // half size, same shape
        {1600, 750, {133, 0, 1334, 750}},        // wider: bands left and right
        {1334, 1000, {0, 125, 1334, 750}},       // taller: bands above and below
        {800, 800, {0, 175.11f, 800, 449.78f}},  // square
        {1334, 750, {0, 0, 1334, 750}},          // and back
    };
    // Two opposite corners, the centre and two lopsided points; the lopsided ones expose swapped
    // or mirrored axes, which the centre cannot. At 1:1 the corner (1334, 750) maps to window x
    // 1334, one past the last column, and must still arrive.
    const engine::Vec2 points[] = {{0, 0}, {667, 375}, {1334, 750}, {100, 650}, {1200, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), c.width, c.height);
        // The new size reaches the view as a queued window event, so the queue has to be drained
        // before the frame size is read.
        view->pollEvents();
        ASSERT_EQ(view->getFrameSize(), engine::Size(c.width, c.height));
        // The layout keeps its design size; only the viewport moves, and drawing uses it.
        EXPECT_EQ(director->getWinSize(), engine::Size(1334, 750));
        engine::Rect vp = director->getViewport();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 0.5f);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 0.5f);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 0.5f);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 0.5f);
        // One window pixel spans this many design points: 1 at full size, 2 at 667 x 375. Rounding
        // the position shifts it by at most half a pixel, so a whole pixel is enough tolerance.
        float pointsPerPixel = 1334.0f / vp.size.width;
        for (const engine::Vec2& p : points) {
            engine::Vec2 at = windowPixelOf(p, engine::Size(c.width, c.height));
            began.clear();
            view->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, static_cast<int>(std::lround(at.x)),
                                          static_cast<int>(std::lround(at.y))));
            // The release ends the touch, so the press for the next point begins a new one.
            view->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, static_cast<int>(std::lround(at.x)),
                                          static_cast<int>(std::lround(at.y))));
            ASSERT_EQ(began.size(), 1u);
            // Window coordinates are whole pixels: within one pixel of the point.
            EXPECT_NEAR(began[0].x, p.x, pointsPerPixel) << "design x " << p.x;
            EXPECT_NEAR(began[0].y, p.y, pointsPerPixel) << "design y " << p.y;
        }
    }
    // A click in a band lies outside the design area.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1600, 750);
    view->pollEvents();
    began.clear();
    view->handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 60, 375));
    view->handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 60, 375));
    ASSERT_EQ(began.size(), 1u);
    // The left band is 133 pixels wide at scale 1, so window x 60 becomes 60 - 133 = -73. The
    // touch is still delivered, with a position outside the design area, instead of being dropped
    // or clamped.
    EXPECT_LT(began[0].x, 0.0f);
    view.reset();
    SDL_Quit();
}

TEST_F(GLViewSDLTest, MinimisedOrHiddenItIsNotShownUntilRestored)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::RefPtr<GLViewSDL> view = GLViewSDL::create("sdl-test", 400, 200);
    ASSERT_TRUE(view);
    struct Case {
        Uint8 event;
        bool shown;
    };
    // The order matters, as each event starts from the state the last one left. An expose while
    // minimised must not count as shown, and the second minimise is there so that maximising has
    // something to undo.
    const Case cases[] = {
        {SDL_WINDOWEVENT_MINIMIZED, false}, {SDL_WINDOWEVENT_EXPOSED, false}, {SDL_WINDOWEVENT_RESTORED, true},
        {SDL_WINDOWEVENT_HIDDEN, false},    {SDL_WINDOWEVENT_SHOWN, true},    {SDL_WINDOWEVENT_MINIMIZED, false},
        {SDL_WINDOWEVENT_MAXIMIZED, true},
    };
    EXPECT_TRUE(view->isShown());
    for (const Case& c : cases) {
        view->handleEvent(windowEvent(c.event));
        EXPECT_EQ(view->isShown(), c.shown) << "after window event " << int(c.event);
    }
    view.reset();
    SDL_Quit();
}

TEST_F(GLViewSDLTest, F11SwitchesFullscreenAndBackWithTheFrameFollowing)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::RefPtr<GLViewSDL> view = GLViewSDL::create("sdl-test", 400, 200);
    ASSERT_TRUE(view);
    SDL_Rect screen{};
    // The display can be asked only once SDL's video part runs, which creating the view has seen
    // to.
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    EXPECT_FALSE(view->isFullscreen());
    view->handleEvent(key(SDL_KEYDOWN, SDLK_F11));
    // Only the press switches; if the release did too, the view would be back in its window by the
    // check below.
    view->handleEvent(key(SDL_KEYUP, SDLK_F11));
    // The changed size comes through the queue, so the frame size is compared only after polling,
    // here and on the way back.
    view->pollEvents();
    EXPECT_TRUE(view->isFullscreen());
    EXPECT_EQ(view->getFrameSize(), engine::Size(screen.w, screen.h));
    SDL_Event repeat = key(SDL_KEYDOWN, SDLK_F11);
    repeat.key.repeat = 1;  // a held key switches once
    view->handleEvent(repeat);
    EXPECT_TRUE(view->isFullscreen());
    view->handleEvent(key(SDL_KEYDOWN, SDLK_F11));
    view->pollEvents();
    EXPECT_FALSE(view->isFullscreen());
    EXPECT_EQ(view->getFrameSize(), engine::Size(400, 200));
    view.reset();
    SDL_Quit();
}

TEST_F(GLViewSDLTest, ASizeLargerThanTheScreenOpensShrunkToItsUsableAreaWithOneLine)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // The usable area is needed to choose the window size, so video is started here, before there
    // is a view. SDL counts these starts, and the SDL_QuitSubSystem() below is the matching end.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
    testsupport::LogCapture log;
    engine::RefPtr<GLViewSDL> view = GLViewSDL::create("sdl-test", usable.w * 2, usable.h * 3);
    ASSERT_TRUE(view);
    engine::Size frame = view->getFrameSize();
    EXPECT_LE(frame.width, usable.w);
    EXPECT_LE(frame.height, usable.h);
    // The request is 2 times the width and 3 times the height, so cutting each side to the screen
    // separately would lose its shape. With a usable area of 900 x 600 the request is 1800 x 1800,
    // and the largest fit is 600 x 600.
    EXPECT_NEAR(frame.width / frame.height, (usable.w * 2.0f) / (usable.h * 3.0f), 0.01f);
    EXPECT_EQ(log.count("does not fit the screen's usable area"), 1);
    view.reset();

    // Emptied so that the count below speaks only for the window that fits.
    log.clear();
    view = GLViewSDL::create("sdl-test", usable.w / 2, usable.h / 2);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->getFrameSize(), engine::Size(usable.w / 2, usable.h / 2));
    EXPECT_EQ(log.count("does not fit"), 0);
    view.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_Quit();
}
