// The share road over the loopback peer: from the lobby, the share picker opens, a target press
// closes it a second later, and the servers hear nothing of it.
#include "tests/Classes/app/AppTestFixture.h"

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

using qvpeer::Role;

const char* kLoginWithoutNotice = R"(result: 0
userid: 10001
username: "guest10001"
pwd: "p4ss-10001"
servertime: 1700000000
logininf {
  sessionkey: "Kq7#e2Lz"
  recommandserver: 12
  tztime: 28800
  enterservers { entersrvid: 12 enterip: "${host}" enterport: ${game_port} servername: "Loopback" }
}
)";

class ShareRoadTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        std::string error;
        ASSERT_TRUE(peer.start(&error)) << error;
        GameFlowLinks::setLoginPortOverride(peer.port(Role::Login));
        GameFlowLinks::setUpdatePortOverride(peer.port(Role::Update));
        ASSERT_TRUE(screen.attach()) << "no offscreen GL context";
        peer.setReply("qv.rsp_login", kLoginWithoutNotice);
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        ASSERT_TRUE(runUntil([] { return SceneUtil::runningSceneTag() == TAG_SCENE_MAIN; }, 60)) << "no lobby";
        ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_level_award").empty(); }, 10));
        runUntil([] { return false; }, 0.3);
        lobby = static_cast<SceneMain*>(SceneUtil::runningRootLayer());
    }
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
        peer.stop();
    }

    template <class Pred> bool runUntil(Pred done, double seconds)
    {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            director()->step(1.0f / 60);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    testsupport::ScreenCheck screen;
    qvpeer::Peer peer;
    std::unique_ptr<GameApplication> app;
    SceneMain* lobby = nullptr;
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
    for (int frame = 0; frame < 58; ++frame) director()->step(1.0f / 60);
    EXPECT_EQ(share->getParent(), lobby->getDialogLayer());
    ASSERT_TRUE(runUntil([&] { return lobby->getDialogLayer()->getChildrenCount() == 0; }, 5));
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(peer.requests().size(), requestsBefore);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
