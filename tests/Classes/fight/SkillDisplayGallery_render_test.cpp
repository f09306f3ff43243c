// Two skill previews over the sample resources, seen mid-show: their screenshots go to the gallery
// (<build>/gallery) and their figures and effects are found where the scripts put them.
#include "fight/SkillDisplayLayer.h"

#include "core/GameManager.h"
#include "core/GameParticlesManager.h"
#include "core/GameUpdateTime.h"
#include "data/GameRoleManager.h"
#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include "engine/render/RenderTestView.h"
#include "support/ScreenCheck.h"

#include "msg_spirite.pb.h"

#include <string>

namespace {

using rendertest::Rgba;
using testsupport::ScreenCheck;

// The preview fills the window at scale 1.5, as a fighter screen shows it enlarged.
constexpr float W = ScreenCheck::kWidth;
constexpr float H = ScreenCheck::kHeight;
constexpr float kScale = 1.5f;
constexpr float kFigure = 64 * kScale;  // the sample frames are 64 points square
const Rgba kBackground{30, 40, 60, 255};

// Builds a live scene with one preview layer for a test and steps it by hand, so the moment of a
// screenshot depends on the number of frames stepped and not on wall time.
class SkillDisplayGalleryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Drops singletons an earlier test may have left, before the screen attaches and new ones
        // are made.
        engine::Director::destroyInstance();
        engine::FileUtils::destroyInstance();
        // A fatal failure here ends SetUp and skips the test body, yet TearDown still runs, with
        // scene and preview still null.
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        qv::rsp_spirit reply;
        for (int fighter : {1001, 1003, 1011}) {
            qv::obj_spirite* row = reply.add_spirites();
            row->set_spiriteid(fighter);
            // Two numbering schemes meet here: 1001 gives 1 * 100000 + 101 = 100101 and 1003 gives
            // 300101, while 1011 has 1101101 spelled out. The layer compares the shown skill with
            // activeskill1 to choose its script, so a wrong id here would play the second script.
            const int first = fighter == 1011 ? 1101101 : (fighter - 1000) * 100000 + 101;
            row->set_activeskill1(first);
            row->set_activeskill2(first + 1);
            row->set_isopen(1);
        }
        GameRoleManager::getInstance()->onRspSprite(reply);
        scene = engine::Scene::create();
        // The colour must equal kBackground, or the isBackground checks would fail on empty stage.
        scene->addChild(engine::LayerColor::create(engine::Color4B(30, 40, 60, 255), W, H));
        preview = SkillDisplayLayer::create(engine::Size(W, H));
        scene->addChild(preview);
        engine::Director::getInstance()->runWithScene(scene);
        engine::Director::getInstance()->step(0);
    }

    void TearDown() override
    {
        // The director goes before the caches because it holds the running scene, and the preview
        // layer gives its sprite sheets back when it is destroyed.
        engine::Director::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::Renderer::destroyInstance();
        engine::FileUtils::destroyInstance();
        GameRoleManager::removeSelf();
        GameUpdateTime::removeSelf();
        GameParticlesManager::removeSelf();
        GameManager::destroyInstance();
    }

    void play(float seconds)
    {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product just below a whole
        // number loses no frame: 0.5 s gives 30.5, cut to 30 frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5f); ++frame)
            engine::Director::getInstance()->step(1.0f / 60);
    }

    // The pixel at window point (x, y) of the last screenshot's frame.
    static Rgba at(float x, float y) { return rendertest::readPixel(static_cast<int>(x), static_cast<int>(y)); }
    static bool isBackground(const Rgba& c) { return rendertest::near(c, kBackground, 12); }

    ScreenCheck screen;
    engine::Scene* scene = nullptr;
    SkillDisplayLayer* preview = nullptr;
};

}  // namespace

TEST_F(SkillDisplayGalleryTest, FighterShootsAcrossTheStage)
{
    preview->showSkill(100101, 1001, kScale);
    play(0.5f);
    ASSERT_FALSE(screen.screenshot("skill_preview_1001_100101").empty());

    // The shot flies from x = 70 to W - 100 in one second, so after 0.5 s it has covered half of
    // that distance.
    const float shotX = 70 + (W - 100 - 70) * 0.5f;
    screen.expect({{"fighter", preview->player().node(0), {70, H / 2}, {kFigure, kFigure}},
                   {"shot", ScreenCheck::byName("role_1001_atk0", preview), {shotX, H / 2}, {}}});
    const Rgba body = at(70, H / 2);
    // The backdrop's blue exceeds its red by 30, so a margin of 60 cannot be met by empty stage.
    EXPECT_GT(body.b, body.r + 60) << "the blue figure stands at the left: " << body;
    // The figure is 96 wide and centred on 70, so it ends at x = 118; this point at 166 is well
    // past it.
    EXPECT_TRUE(isBackground(at(70 + kFigure, H / 2))) << "nothing between the figure and the shot";
    const Rgba shot = at(shotX, H / 2);
    // The backdrop's channels add up to 130, far below 500.
    EXPECT_GT(shot.r + shot.g + shot.b, 500) << "the shot glows half way to W - 100: " << shot;
    EXPECT_TRUE(isBackground(at(W - 50, H - 50)));
}

TEST_F(SkillDisplayGalleryTest, FighterHitsTheTargetFigure)
{
    preview->showSkill(1101101, 1011, kScale);
    play(1.0f);
    ASSERT_FALSE(screen.screenshot("skill_preview_1011_1101101").empty());

    const float targetX = W - 2 * kFigure + 20;
    screen.expect({{"fighter", preview->player().node(0), {70, H / 2}, {kFigure, kFigure}},
                   {"target", preview->player().node(1), {targetX, H / 2}, {kFigure, kFigure}}});
    // Clear of the shot's glow on the figure: a foot.
    const Rgba foot = at(70 - 12, H / 2 - 36);
    EXPECT_GT(foot.g, foot.b + 60) << "the green fighter at the left: " << foot;
    EXPECT_FALSE(isBackground(at(targetX, H / 2))) << "the target stands at the right";
    // The figure reaches 48 above and below its centre, so at 50 a pixel that differs from the
    // backdrop comes from a burst and not from the figure.
    for (float dy : {50.0f, -50.0f}) {
        EXPECT_FALSE(isBackground(at(targetX, H / 2 + dy))) << "a burst plays on the target at " << dy;
    }
    EXPECT_TRUE(isBackground(at(W / 2, H - 50)));
}
