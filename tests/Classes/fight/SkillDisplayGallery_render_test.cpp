// Two skill previews over the sample resources, seen mid-show: their screenshots go to the gallery
// (build/gallery) and their figures and effects are found where the scripts put them.
#include "fight/SkillDisplayLayer.h"

#include "core/GameManager.h"
#include "core/GameParticlesManager.h"
#include "core/GameUpdateTime.h"
#include "data/GameRoleManager.h"
#include "engine/nodes/LayerColor.h"

#include <gtest/gtest.h>

#include "engine/render/RenderTestView.h"

#include "msg_spirite.pb.h"

#include <cstdlib>
#include <string>

namespace {

using rendertest::Rgba;

// The 480 x 360 design shown on the 320 x 240 frame: two pixels for three points.
constexpr float kDesignWidth = 480;
constexpr float kDesignHeight = 360;
constexpr float kPixelsPerPoint = 320.0f / 480.0f;
const Rgba kBackground{30, 40, 60, 255};

class SkillDisplayGalleryTest : public rendertest::FileRenderTest {
protected:
    void SetUp() override
    {
        FileRenderTest::SetUp();
        const std::string make =
            "python3 " + std::string(QV_SOURCE_DIR) + "/scripts/make_sample_resources " + dir.path() + " > /dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0);
        qv::rsp_spirit reply;
        for (int fighter : {1001, 1003, 1011}) {
            qv::obj_spirite* row = reply.add_spirites();
            row->set_spiriteid(fighter);
            const int first = fighter == 1011 ? 1101101 : (fighter - 1000) * 100000 + 101;
            row->set_activeskill1(first);
            row->set_activeskill2(first + 1);
            row->set_isopen(1);
        }
        GameRoleManager::getInstance()->onRspSprite(&reply);
        engine::Director::getInstance()->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                                                 engine::ResolutionPolicy::ShowAll);
        scene = engine::Scene::create();
        scene->addChild(engine::LayerColor::create(engine::Color4B(30, 40, 60, 255), kDesignWidth, kDesignHeight));
        preview = SkillDisplayLayer::create(engine::Size(kDesignWidth, kDesignHeight));
        scene->addChild(preview);
        drawFrame(scene);
    }

    void TearDown() override
    {
        FileRenderTest::TearDown();
        GameRoleManager::removeSelf();
        GameUpdateTime::removeSelf();
        GameParticlesManager::removeSelf();
        GameManager::destroyInstance();
    }

    void play(float seconds)
    {
        for (float t = 0; t < seconds - 1e-4f; t += 1.0f / 60) engine::Director::getInstance()->step(1.0f / 60);
    }

    // The pixel showing design point (x, y).
    static Rgba at(float x, float y)
    {
        return rendertest::readPixel(static_cast<int>(x * kPixelsPerPoint), static_cast<int>(y * kPixelsPerPoint));
    }
    static bool isBackground(const Rgba& c) { return rendertest::near(c, kBackground, 12); }

    void saveScreenshot(const std::string& name)
    {
        const std::string folder = std::string(QV_BINARY_DIR) + "/gallery";
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(folder));
        EXPECT_TRUE(rendertest::view()->saveFrameToPNG(folder + "/" + name));
    }

    engine::Scene* scene = nullptr;
    SkillDisplayLayer* preview = nullptr;
};

}  // namespace

TEST_F(SkillDisplayGalleryTest, FighterShootsAcrossTheStage)
{
    preview->showSkill(100101, 1001, 1.0f);
    play(0.5f);
    saveScreenshot("skill_preview_1001_100101.png");

    const engine::Node* figure = preview->player().node(0);
    EXPECT_EQ(figure->getPosition(), engine::Vec2(70, 180));
    EXPECT_FLOAT_EQ(figure->getContentSize().width, 64) << "the sample frames";
    const Rgba body = at(70, 180);
    EXPECT_GT(body.b, body.r + 60) << "the blue figure stands at the left: " << body;
    EXPECT_TRUE(isBackground(at(150, 180))) << "nothing between the figure and the shot";
    const Rgba shot = at(70 + (380 - 70) * 0.5f, 180);
    EXPECT_GT(shot.r + shot.g + shot.b, 500) << "the shot glows half way to W - 100: " << shot;
    EXPECT_TRUE(isBackground(at(440, 300)));
}

TEST_F(SkillDisplayGalleryTest, FighterHitsTheTargetFigure)
{
    preview->showSkill(1101101, 1011, 1.0f);
    play(1.0f);
    saveScreenshot("skill_preview_1011_1101101.png");

    const float targetX = 480 - 2 * 64 + 20;
    EXPECT_EQ(preview->player().node(1)->getPosition(), engine::Vec2(targetX, 180));
    const Rgba foot = at(62, 156);  // clear of the shot's glow on the figure
    EXPECT_GT(foot.g, foot.b + 60) << "the green fighter at the left: " << foot;
    EXPECT_FALSE(isBackground(at(targetX, 180))) << "the target stands at the right";
    int lit = 0;
    for (float dy : {50.0f, -50.0f}) {
        const Rgba c = at(targetX, 180 + dy);
        if (!isBackground(c)) ++lit;
    }
    EXPECT_EQ(lit, 2) << "both bursts play on the target";
    EXPECT_TRUE(isBackground(at(240, 320)));
}
