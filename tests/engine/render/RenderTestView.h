// One offscreen GL context shared by every render test of the program: contexts are costly
// and GL objects belong to the context that made them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/render/GLHeaders.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLViewOffscreen.h"

namespace rendertest {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;

inline engine::GLViewOffscreen* view()
{
    static std::unique_ptr<engine::GLViewOffscreen> v = [] {
        engine::GLView::setGLContextAttrs(engine::GLContextAttrs{});
        return engine::GLViewOffscreen::create("render-test", kFrameWidth, kFrameHeight);
    }();
    return v.get();
}

struct Rgba {
    int r, g, b, a;
};

// Reads one pixel of the current framebuffer (origin bottom left).
inline Rgba readPixel(int x, int y)
{
    unsigned char p[4] = {0, 0, 0, 0};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return Rgba{p[0], p[1], p[2], p[3]};
}

inline bool near(const Rgba& got, const Rgba& want, int tolerance = 3)
{
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance && std::abs(got.a - want.a) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, const Rgba& c)
{
    return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// Base fixture: a current context with a fresh state cache and a cleared frame.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(view(), nullptr) << "no offscreen GL context";
        view()->makeCurrent();
        view()->setFrameSize(kFrameWidth, kFrameHeight);
        engine::GLStateCache::invalidate();
        glViewport(0, 0, kFrameWidth, kFrameHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
};

}  // namespace rendertest
