// The share road over the loopback peer: from the lobby, the share picker opens, a target press
// closes it a second later, and the servers hear nothing of it.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "app/GameApplication.h"
#include "dialog/LobbyIds.h"
#include "dialog/LobbyScreenTable.h"
#include "dialog/share/DialogShare.h"
#include "engine/input/EventDispatcher.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/ScreenCheck.h"
#include "tests/peer/Peer.h"

#include <chrono>
#include <thread>

namespace {

class ShareRoadTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        ASSERT_TRUE(enterLobby(kReturningLoginWithoutNotice));
    }

    testsupport::ScreenCheck screen;
};

TEST_F(ShareRoadTest, ATargetPressClosesThePickerASecondLaterAndSendsNothing)
{
    // The lobby's share button is hidden: the task's go button reaches the same row.
    ASSERT_TRUE(LobbyScreenTable::open(BTN_SHARE));
    auto* share = dynamic_cast<DialogShare*>(lobby->getDialogLayer()->getChildren().back());
    ASSERT_NE(share, nullptr);
    runUntil([] { return false; }, 0.1);
    const size_t requestsBefore = peer.requests().size();

    auto* menu = static_cast<engine::Menu*>(share->getPanel()->getChildren()[0]);
    engine::Node* target = menu->getChildByTag(1);
    const engine::Rect at = testsupport::ScreenCheck::windowRect(target);
    engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
    const engine::Vec2 centre(at.getMidX(), at.getMidY());
    dispatcher->handleTouch(engine::EventTouch::EventCode::Began, 0, centre);
    dispatcher->handleTouch(engine::EventTouch::EventCode::Ended, 0, centre);

    // 58 frames of 1/60 s: not yet a second.
    for (int frame = 0; frame < 58; ++frame) testClock.step(1.0f / 60);
    EXPECT_EQ(share->getParent(), lobby->getDialogLayer());
    ASSERT_TRUE(runUntil([&] { return lobby->getDialogLayer()->getChildrenCount() == 0; }, 5));
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(peer.requests().size(), requestsBefore);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
