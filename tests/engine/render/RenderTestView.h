// One offscreen GL context shared by every render test of the program: contexts are costly
// and GL objects belong to the context that made them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/base/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLViewOffscreen.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "support/OffscreenView.h"
#include "support/TempDir.h"

namespace rendertest {

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 240;

inline engine::GLViewOffscreen* view()
{
    return testsupport::sharedOffscreenView("render-test", kFrameWidth, kFrameHeight);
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

// Base fixture: a fresh director showing the offscreen view, a fresh renderer and caches, a
// current context with a fresh state cache and a cleared frame.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(view(), nullptr) << "no offscreen GL context";
        engine::Director::destroyInstance();
        view()->makeCurrent();
        view()->setFrameSize(kFrameWidth, kFrameHeight);
        engine::Director::getInstance()->setView(view());
        engine::Renderer::install();
        engine::GLStateCache::invalidate();
        glViewport(0, 0, kFrameWidth, kFrameHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_STENCIL_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    // Shows `scene` (a fresh one when null) and draws one frame; returns the scene.
    engine::Scene* drawFrame(engine::Scene* scene = nullptr)
    {
        engine::Director* d = engine::Director::getInstance();
        if (scene && d->getRunningScene() != scene) {
            if (d->getRunningScene()) {
                d->replaceScene(scene);
            } else {
                d->runWithScene(scene);
            }
        }
        d->step(0.0f);
        return d->getRunningScene();
    }
    void TearDown() override
    {
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Renderer::destroyInstance();
    }
};

// RenderTest whose pictures and files come from a temporary folder: a fresh file finder searching
// only `dir`.
class FileRenderTest : public RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils::destroyInstance();
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        engine::FileUtils::destroyInstance();
    }
    testsupport::TempDir dir;
};

}  // namespace rendertest
