#include "engine/render/GLViewSDL.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <tuple>
#include <vector>

#include "engine/render/GLHeaders.h"
#include "engine/render/RenderTestView.h"

using engine::GLViewSDL;
using engine::TouchPhase;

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
TEST(GLViewSDL, MouseIsOneFingerBackKeysAreCodeSixAndClosingEndsTheLoop)
{
    // Keeps Mesa's libraries loaded after SDL lets go of them, so leak reports can name them.
    ASSERT_NE(rendertest::view(), nullptr);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto view = GLViewSDL::create("sdl-test", 200, 100);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isOpenGLReady());
    EXPECT_FLOAT_EQ(view->getFrameWidth(), 200);
    GLint stencil = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    EXPECT_EQ(stencil, 8);

    view->setDesignResolutionSize(400, 200, engine::ResolutionPolicy::SHOW_ALL);
    std::vector<std::tuple<TouchPhase, int, float, float>> touches;
    std::vector<std::pair<int, bool>> keys;
    view->setTouchHandler([&](TouchPhase p, int id, float x, float y) { touches.emplace_back(p, id, x, y); });
    view->setKeyHandler([&](int code, bool down) { keys.emplace_back(code, down); });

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
    EXPECT_EQ(std::get<0>(touches[0]), TouchPhase::Began);
    EXPECT_EQ(std::get<0>(touches[1]), TouchPhase::Moved);
    EXPECT_EQ(std::get<0>(touches[2]), TouchPhase::Ended);
    EXPECT_EQ(std::get<1>(touches[0]), 0);
    // Scale 0.5: window (10, 90) is design (20, 20) measured from the bottom left.
    EXPECT_FLOAT_EQ(std::get<2>(touches[0]), 20);
    EXPECT_FLOAT_EQ(std::get<3>(touches[0]), 20);
    EXPECT_FLOAT_EQ(std::get<2>(touches[2]), 60);
    EXPECT_FLOAT_EQ(std::get<3>(touches[2]), 60);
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
