// The real lobby going away over the loopback peer: it leaves the hall, empties the data managers and
// stops being the main layer and the current lobby; a lobby that goes after a newer one registered
// leaves the newer one in place.
#include "tests/Classes/app/AppTestFixture.h"

#include "app/GameApplication.h"
#include "core/GameLobbyLink.h"
#include "data/GameArticleManager.h"
#include "data/GameFightManager.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerTaskManager.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "tests/peer/Peer.h"

#include <gtest/gtest.h>

#include "msg_quorhall.pb.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

using qvpeer::Role;

// The login reply of the peer's script without its announcement, so that hall entry starts at once.
const char* kLoginWithoutNotice = R"(result: 0
userid: 10001
username: "guest10001"
pwd: "p4ss-10001"
newuser: true
servertime: 1700000000
logininf {
  sessionkey: "Kq7#e2Lz"
  recommandserver: 12
  tztime: 28800
  enterservers { entersrvid: 12 enterip: "${host}" enterport: ${game_port} servername: "Loopback" }
}
)";

class LobbyTearDownTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        std::string error;
        ASSERT_TRUE(peer.start(&error)) << error;
        GameFlowLinks::setLoginPortOverride(peer.port(Role::Login));
        GameFlowLinks::setUpdatePortOverride(peer.port(Role::Update));
        peer.setReply("qv.rsp_login", kLoginWithoutNotice);
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60)) << "lobby not reached";
        lobby = static_cast<SceneMain*>(SceneUtil::runningRootLayer());
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_level_award").empty(); }, 10));
    }
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
        peer.stop();
    }

    int sceneTag() const
    {
        engine::Scene* scene = director()->getRunningScene();
        return scene ? scene->getTag() : -1;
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

    // The hall-leave requests the peer has seen (req_presence_hall with ACT_HALL_OUT).
    int hallLeaves() const
    {
        int count = 0;
        for (const qvpeer::FrameRecord& frame : peer.requests("qv.req_presence_hall")) {
            qv::req_presence_hall request;
            if (request.ParseFromString(frame.payload) && request.action() == qv::req_presence_hall::ACT_HALL_OUT)
                ++count;
        }
        return count;
    }
    // True when none of the lobby's data managers is left.
    static bool dataCleared()
    {
        return !GameArticleManager::hasInstance() && !GameFightManager::hasInstance() &&
               !PlayerFriendManager::hasInstance() && !PlayerChatManager::hasInstance() &&
               !PlayerTaskManager::hasInstance();
    }

    qvpeer::Peer peer;
    std::unique_ptr<GameApplication> app;
    SceneMain* lobby = nullptr;
};

}  // namespace

TEST_F(LobbyTearDownTest, TheLobbyLeavesTheHallEmptiesTheManagersAndStopsBeingTheMainLayer)
{
    ASSERT_EQ(app->getMainLayer(), lobby);
    ASSERT_EQ(GameLobbyLink::getCurrent(), lobby);
    ASSERT_TRUE(PlayerFriendManager::hasInstance()) << "the hall entry filled the managers";
    EXPECT_EQ(hallLeaves(), 0);

    runSceneWithRootLayer();  // the lobby scene is replaced and destroyed
    lobby = nullptr;
    EXPECT_EQ(app->getMainLayer(), nullptr);
    EXPECT_EQ(GameLobbyLink::getCurrent(), nullptr);
    EXPECT_TRUE(dataCleared());
    ASSERT_TRUE(runUntil([&] { return hallLeaves() == 1; }, 5)) << "no hall-leave request reached the peer";
    EXPECT_TRUE(peer.problems().empty());
}

TEST_F(LobbyTearDownTest, AnOlderLobbyGoingLastLeavesTheNewerOneInPlace)
{
    SceneMain* newer = SceneMain::create();
    ASSERT_NE(newer, nullptr);
    newer->retain();
    ASSERT_EQ(app->getMainLayer(), newer);
    ASSERT_EQ(GameLobbyLink::getCurrent(), newer);

    runSceneWithRootLayer();  // the older lobby goes
    lobby = nullptr;
    EXPECT_EQ(app->getMainLayer(), newer);
    EXPECT_EQ(GameLobbyLink::getCurrent(), newer);
    ASSERT_TRUE(runUntil([&] { return hallLeaves() == 1; }, 5));

    newer->release();
    EXPECT_EQ(app->getMainLayer(), nullptr);
    EXPECT_EQ(GameLobbyLink::getCurrent(), nullptr);
    EXPECT_TRUE(dataCleared());
}
