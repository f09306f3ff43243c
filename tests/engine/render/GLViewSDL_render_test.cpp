#include "engine/render/GLViewSDL.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/RenderTestView.h"

using engine::GLViewSDL;
using EventCode = engine::EventTouch::EventCode;

namespace {

SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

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

TEST_F(GLViewSDLTest, MouseIsOneFingerBackKeysAreCodeSixAndClosingEndsTheLoop)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::RefPtr<GLViewSDL> view = GLViewSDL::create("sdl-test", 200, 100);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_EQ(view->getFrameSize(), engine::Size(200, 100));
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(stencil, 8);

    view->setDesignResolutionSize(400, 200, engine::ResolutionPolicy::ShowAll);
    std::vector<std::tuple<char, int, engine::Vec2>> touches;
    std::vector<std::pair<int, bool>> keys;
    auto* fingers = engine::EventListenerTouchOneByOne::create();
    fingers->onTouchBegan = [&](engine::Touch* t, engine::Event*) {
        touches.emplace_back('b', t->getId(), t->getLocation());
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
        key(SDL_KEYDOWN, SDLK_a),  // not the back key
    };
    for (const SDL_Event& e : events) view->handleEvent(e);

    ASSERT_EQ(touches.size(), 3u);
    EXPECT_EQ(std::get<0>(touches[0]), 'b');
    EXPECT_EQ(std::get<0>(touches[1]), 'm');
    EXPECT_EQ(std::get<0>(touches[2]), 'e');
    EXPECT_EQ(std::get<1>(touches[0]), 0);
    // Scale 0.5: window (10, 90) is design (20, 20) measured from the bottom left.
    EXPECT_TRUE(std::get<2>(touches[0]).fuzzyEquals(engine::Vec2(20, 20), 1e-4f));
    EXPECT_TRUE(std::get<2>(touches[2]).fuzzyEquals(engine::Vec2(60, 60), 1e-4f));
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], std::make_pair(6, true));
    EXPECT_EQ(keys[1], std::make_pair(6, false));
    EXPECT_EQ(keys[2], std::make_pair(6, true));

    EXPECT_FALSE(view->windowShouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    view->pollEvents();
    EXPECT_TRUE(view->windowShouldClose());
    view.reset();
    SDL_Quit();
}
