// The network-break watcher: a notice raised on another thread, before any scene runs, becomes one quit
// box on the root layer of the next scene that has one, above the dialogs open there.
#include "tests/Classes/app/AppTestFixture.h"

#include "Widget/DialogCommon.h"
#include "app/WidgetNetWorkBreak.h"
#include "dialog/AboveDialogs.h"
#include "dialog/LobbyIds.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/LayerColor.h"
#include "scene/SceneUtil.h"
#include "support/ScreenCheck.h"

#include <thread>

namespace {

class BreakWatcherTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        SceneUtil::loadStartSheets();
    }

    static int boxesOn(engine::Node* root)
    {
        int n = 0;
        for (engine::Node* child : root->getChildren())
            if (dynamic_cast<DialogCommon*>(child) && child->getLocalZOrder() == AboveDialogs::Z) ++n;
        return n;
    }

    testsupport::ScreenCheck screen;
};

TEST_F(BreakWatcherTest, ANoticeFromAnotherThreadWaitsForARootLayer)
{
    WidgetNetWorkBreak* watcher = WidgetNetWorkBreak::create();
    ASSERT_NE(watcher, nullptr);
    watcher->retain();
    std::thread java([watcher] { watcher->onActive(); });
    java.join();

    stepFrames(3);  // no running scene yet
    EXPECT_TRUE(watcher->isActive());

    // A scene without a root layer is passed over too.
    director()->runWithScene(engine::Scene::create());
    stepFrames(2);
    EXPECT_TRUE(watcher->isActive());

    engine::Layer* root = runSceneWithRootLayer();
    stepFrames(2);
    EXPECT_FALSE(watcher->isActive());
    EXPECT_EQ(boxesOn(root), 1);

    // Each later notice gives one more box.
    watcher->onActive();
    stepFrames(2);
    EXPECT_EQ(boxesOn(root), 2);
    watcher->release();
    stepFrames(2);
}

TEST_F(BreakWatcherTest, TheBoxStandsAboveTheDialogsOfTheRunningScene)
{
    engine::Layer* root = runSceneWithRootLayer();
    // A lobby-like dialog layer at z 500 holding a full-screen dialog that takes every touch.
    engine::Node* dialogLayer = engine::Node::create();
    root->addChild(dialogLayer, 500);
    engine::LayerColor* dialog = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200));
    dialogLayer->addChild(dialog, 1);
    int dialogTouches = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++dialogTouches > 0; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dialog);

    WidgetNetWorkBreak* watcher = WidgetNetWorkBreak::create();
    ASSERT_NE(watcher, nullptr);
    engine::RefPtr<WidgetNetWorkBreak> keep(watcher);
    watcher->onActive();
    stepFrames(2);
    ASSERT_EQ(boxesOn(root), 1);
    DialogCommon* box = nullptr;
    for (engine::Node* child : root->getChildren())
        if (auto* found = dynamic_cast<DialogCommon*>(child)) box = found;
    ASSERT_NE(box, nullptr);
    screen.expectDrawn("network-break box", box);

    // A tap on the box's text is the box's: the dialog under it hears nothing.
    const engine::Vec2 centre(testsupport::ScreenCheck::kWidth / 2.0f, testsupport::ScreenCheck::kHeight / 2.0f);
    director()->getEventDispatcher()->handleTouch(engine::EventTouch::EventCode::Began, 1, centre);
    director()->getEventDispatcher()->handleTouch(engine::EventTouch::EventCode::Ended, 1, centre);
    EXPECT_EQ(dialogTouches, 0) << "the box is under the dialog";
    screen.screenshot("network_break_over_dialog");
}

}  // namespace
