// The network-break watcher: a notice raised on another thread, before any scene runs, becomes one quit
// box on the root layer of the next scene that has one.
#include "tests/Classes/app/AppTestFixture.h"

#include "Widget/DialogCommon.h"
#include "app/WidgetNetWorkBreak.h"
#include "dialog/LobbyIds.h"
#include "engine/base/RefPtr.h"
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
            if (dynamic_cast<DialogCommon*>(child) && child->getLocalZOrder() == WidgetNetWorkBreak::BOX_Z) ++n;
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

}  // namespace
