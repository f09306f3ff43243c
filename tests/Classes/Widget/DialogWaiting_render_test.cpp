// The overlay's bullet wave needs real textures, so these run with the offscreen GL context.
#include "Widget/DialogWaiting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Widget/DialogTip.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTestView.h"
#include "engine/render/Sprite.h"
#include "engine/render/TestImages.h"
#include "support/TempDir.h"

namespace {

// Supplies the bullet pictures from a temporary directory and a scene with the tagged main layer.
// The overlay is shared and outlives a scene, so the fixture destroys it after each test.
class DialogWaitingRenderTest : public rendertest::RenderTest {
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({m_dir.path()});
        std::filesystem::create_directories(m_dir.file("other"));
        // Every bullet picture the overlay may pick: 10 x 10, so a 200-point holder fits ten.
        for (int id : {1001, 1002, 1003, 1004, 1005, 1008, 1013, 1014, 1015, 1018, 1020}) {
            ASSERT_TRUE(rendertest::writePng(m_dir.file("other/fight_bullet_" + std::to_string(id) + ".png"),
                                             rendertest::solid(10, 10, 255, 255, 255, 255), 10, 10));
        }
    }
    void TearDown() override
    {
        // The overlay goes first, while the render set-up that its textures came from is still
        // there. FileUtils goes last, which drops the search path to the temporary directory.
        DialogWaiting::destroyInstance();
        RenderTest::TearDown();
        engine::FileUtils::destroyInstance();
    }

    // Calling this again replaces the running scene, which is how the test makes the overlay move.
    engine::Layer* newScene()
    {
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        scene->addChild(layer, 0, DialogTip::TAG_SCENE_MAIN_LAYER);
        drawFrame(scene);
        return layer;
    }

    // Asks for the existing overlay with a null tip, which leaves its text alone. The result is a
    // copy of the child list, so an earlier copy can be compared with a later one to see whether
    // the bullets were replaced.
    static std::vector<engine::Node*> bullets()
    {
        return DialogWaiting::getInstance(nullptr, false)->getEffectHolder()->getChildren();
    }

    testsupport::TempDir m_dir;
};

}  // namespace

TEST_F(DialogWaitingRenderTest, BulletsBobAsAWaveAndRestartOnlyOnANewScene)
{
    newScene();
    DialogWaiting::show();
    std::vector<engine::Node*> row = bullets();
    ASSERT_EQ(row.size(), 10u);
    // cell 14, row 140, centred in the 200 x 120 holder; the tag holds the bobbing distance.
    EXPECT_FLOAT_EQ(row[0]->getPositionX(), 100 - 70 + 7);
    // Ten cells of 14 make 140, so the row runs from 30 to 170 in the holder. The first centre is
    // at 37 and the last at 37 + 126 = 163.
    EXPECT_FLOAT_EQ(row[9]->getPositionX(), 100 - 70 + 7 + 9 * 14);
    EXPECT_EQ(row[0]->getTag(), 12);
    // The resting heights are taken before any step, because the bobbing is measured against them.
    float restY = row[0]->getPositionY();
    float restY1 = row[1]->getPositionY();

    engine::Director* d = engine::Director::getInstance();
    d->step(0.0f);
    d->step(0.0f);  // the first bullet's zero delay ends; its bob starts
    d->step(0.15f);
    // After 0.15 s the first bullet has risen 3 of its 12 points. The second is still inside its
    // 0.2 s delay, and this offset in time makes the wave.
    EXPECT_NEAR(row[0]->getPositionY(), restY + 3, 0.01f);
    EXPECT_FLOAT_EQ(row[1]->getPositionY(), restY1) << "the second one waits 0.2 s";

    DialogWaiting::show();
    EXPECT_EQ(bullets(), row) << "showing again on the same scene does not restart";

    newScene();
    d->step(0.0f);
    DialogWaiting::show();
    EXPECT_NE(bullets(), row) << "moving to a new scene restarts the animation";
    for (engine::Node* bullet : bullets()) EXPECT_GT(bullet->getNumberOfRunningActions(), 0u);

    DialogWaiting::hide();
    // Hiding stops the actions, but the overlay itself lives on, so its holder can still be asked.
    for (engine::Node* bullet : bullets()) EXPECT_EQ(bullet->getNumberOfRunningActions(), 0u);
}
