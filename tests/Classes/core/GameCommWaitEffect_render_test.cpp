// The waiting overlay's bullet row, drawn in the offscreen context.
#include "core/GameComm.h"

#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Sprite.h"

#include <gtest/gtest.h>

#include "engine/render/RenderTestView.h"
#include "engine/render/TestImages.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Draws with a picture written at run time, so the pixels read back have a known colour and size
// and depend on no packaged art.
class GameCommWaitEffectTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->createDirectory(m_dir.file("other"));
        // The picture number passed to createWaitEffect ends up in the file name: 3 finds this
        // picture, while 9 finds none.
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        // A 10 x 20 green bullet.
        ASSERT_TRUE(rendertest::writePng(m_dir.file("other/fight_bullet_3.png"),
                                         rendertest::solid(10, 20, 0, 255, 0, 255), 10, 20));
    }
    void TearDown() override
    {
        RenderTest::TearDown();
        // The search path lives in a singleton, so the singleton is dropped to keep the path out
        // of later tests.
        engine::FileUtils::destroyInstance();
    }

    // A bar of 200 x 30 points with its bottom-left corner at the origin of a shown scene.
    engine::Sprite* addBar(engine::Scene* scene)
    {
        engine::Sprite* bar = engine::Sprite::create();
        bar->setContentSize(engine::Size(200, 30));
        bar->setAnchorPoint(engine::Vec2::ANCHOR_BOTTOM_LEFT);
        bar->setPosition(0, 0);
        scene->addChild(bar);
        return bar;
    }

    testsupport::TempDir m_dir;
};

TEST_F(GameCommWaitEffectTest, RowOfBulletsCentredInTheBar)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* bar = addBar(scene);
    GameComm::createWaitEffect(bar, 3);

    // cell 14, (200 - 50) / 14 = 10 bullets, a row of 140 centred on x = 100.
    const auto& bullets = bar->getChildren();
    ASSERT_EQ(bullets.size(), 10u);
    for (size_t i = 0; i < bullets.size(); ++i) {
        SCOPED_TRACE(i);
        // The row starts at 100 - 140 / 2 = 30 and the first bullet sits half a cell further, at
        // 37. The last one is at 37 + 9 * 14 = 163, and y is half the bar's height.
        EXPECT_FLOAT_EQ(bullets[i]->getPosition().x, 37.0f + 14.0f * i);
        EXPECT_FLOAT_EQ(bullets[i]->getPosition().y, 15.0f);
        EXPECT_EQ(bullets[i]->getTag(), 22);
    }

    drawFrame(scene);
    // Samples the centres of the first and last bullets. Each picture is 10 wide in a cell of 14,
    // so the first covers 32 to 42 and the second starts at 46, which leaves x = 44 in a gap.
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(37, 15), {0, 255, 0, 255}));
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(163, 15), {0, 255, 0, 255}));
    // The gaps between bullets and the free ends stay empty.
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(44, 15), {0, 0, 0, 255}));
    EXPECT_TRUE(rendertest::near(rendertest::readPixel(20, 15), {0, 0, 0, 255}));
}

TEST_F(GameCommWaitEffectTest, MissingPictureOrNarrowBarAddsNothing)
{
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* bar = addBar(scene);
    testsupport::LogCapture log;
    GameComm::createWaitEffect(bar, 9);
    EXPECT_TRUE(bar->getChildren().empty());
    EXPECT_GE(log.count("fight_bullet_9.png"), 1);

    // (60 - 50) / 14 comes to no whole cell, so even a picture that exists adds no bullet.
    bar->setContentSize(engine::Size(60, 30));
    GameComm::createWaitEffect(bar, 3);
    EXPECT_TRUE(bar->getChildren().empty());
    // A null bar must simply return; the test passes if this call does not crash.
    GameComm::createWaitEffect(nullptr, 3);
}

}  // namespace
