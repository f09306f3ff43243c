// Shared sheets: a sheet that two open screens use stays loaded until the second one goes.
#include "dialog/SheetRefs.h"

#include "tests/Classes/app/AppTestFixture.h"

#include "dialog/DialogBase.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/ScreenCheck.h"

namespace {

class SheetScreen : public DialogBase {
public:
    static SheetScreen* make(const std::string& sheet)
    {
        auto* s = new SheetScreen();
        s->init();
        s->useSheet(sheet);
        s->autorelease();
        return s;
    }
};

class SheetRefsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        SheetRefs::reset();
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        engine::Scene* scene = engine::Scene::create();
        root = engine::Layer::create();
        scene->addChild(root);
        director()->runWithScene(scene);
        director()->step(0);
    }
    void TearDown() override
    {
        SheetRefs::reset();
        AppTest::TearDown();
    }
    static bool loaded() { return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("share_bg.png"); }

    testsupport::ScreenCheck screen;
    engine::Layer* root = nullptr;
};

TEST_F(SheetRefsTest, SheetUsedByTwoScreensSurvivesTheFirstClose)
{
    const std::string sheet = "res/comm1_res";
    ASSERT_FALSE(loaded());
    SheetScreen* first = SheetScreen::make(sheet);
    root->addChild(first);
    ASSERT_TRUE(loaded());
    SheetScreen* second = SheetScreen::make(sheet);
    root->addChild(second);
    EXPECT_EQ(SheetRefs::users(sheet), 2);

    first->close();
    stepFrames(1, 0);
    EXPECT_EQ(SheetRefs::users(sheet), 1);
    EXPECT_TRUE(loaded());
    second->close();
    stepFrames(1, 0);
    EXPECT_EQ(SheetRefs::users(sheet), 0);
    EXPECT_FALSE(loaded());

    // A sheet loaded before its first user (a sheet kept for the run) stays after the last one goes.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet + ".plist", sheet + ".png");
    SheetScreen* third = SheetScreen::make(sheet);
    root->addChild(third);
    third->close();
    stepFrames(1, 0);
    EXPECT_TRUE(loaded());

    // Letting go of a sheet nobody holds changes nothing and says so.
    testsupport::LogCapture log;
    SheetRefs::release(sheet);
    EXPECT_EQ(log.count("SheetRefs: res/comm1_res released but not held"), 1);
}

}  // namespace
