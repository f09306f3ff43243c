// The roads back after a lost game connection and into a battle the hall still holds, over the
// loopback peer: a drop in the lobby reconnects behind one overlay and the lobby works again; a drop
// during a battle rejoins and continues the running battle, or returns to the lobby when the hall
// holds no battle; a refused hall entry ends at the quit box; a battle held at login is rejoined
// through the rejoin overlay, or refused with a toast.
#include "tests/Classes/app/AppTestFixture.h"

#include "app/GameApplication.h"
#include "core/GameDelegate.h"
#include "data/GameFightManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/PlayerCommManager.h"
#include "dialog/LobbyIds.h"
#include "dialog/rejoin/DialogReconnect.h"
#include "dialog/rejoin/DialogRestart.h"
#include "dialog/reward/DialogShowAwards.h"
#include "engine/render/Renderer.h"
#include "fight/FightMap.h"
#include "fight/FightPlayer.h"
#include "fight/SceneFight.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/OffscreenView.h"
#include "tests/peer/Peer.h"
#include "tests/peer/PeerRejoin.h"

#include "msg_presentgame.pb.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using qvpeer::Role;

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

const qvpeer::HeldGame kHeld{9412, 41, 51, 0};

// Stands in for the sprite choice: picks once the room is open.
struct Chooser {
    void pick()
    {
        GamePresenceManager::getInstance()->onReqChoseSprite(1002, false);
        GamePresenceManager::getInstance()->onReqChoseSprite(1001, true);
    }
};

class ReconnectTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        std::string error;
        ASSERT_TRUE(peer.start(&error)) << error;
        GameFlowLinks::setLoginPortOverride(peer.port(Role::Login));
        GameFlowLinks::setUpdatePortOverride(peer.port(Role::Update));
        const std::string make = std::string("python3 ") + QV_SOURCE_DIR + "/scripts/make_sample_resources " +
                                 dir.file("res") + " > /dev/null";
        ASSERT_EQ(std::system(make.c_str()), 0);
        engine::FileUtils::getInstance()->setResourceRoot(dir.file("res"));
        view = testsupport::sharedOffscreenView("reconnect-test", 1334, 750);
        if (view) {
            director()->setView(view);
            engine::Renderer::install();
        }
        peer.setReply("qv.rsp_login", kLoginWithoutNotice);
        peer.setBattleAutoPlay(false);
    }
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        peer.stop();
    }

    void launchToLobby()
    {
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60)) << "lobby not reached";
        lobby = app->getMainLayer();
        ASSERT_NE(lobby, nullptr);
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

    engine::Node* dialogs() const { return lobby->getDialogLayer(); }
    DialogRestart* reconnectOverlay() const
    {
        return dynamic_cast<DialogRestart*>(dialogs()->getChildByTag(TAG_DIALOG_RECONNECT));
    }
    template <class T> int countDialogs() const
    {
        int n = 0;
        for (engine::Node* child : dialogs()->getChildren())
            if (dynamic_cast<T*>(child)) ++n;
        return n;
    }

    // From the lobby to a battle whose loading screen has handed over to the map.
    SceneFight* matchPickAndLoad()
    {
        GamePresenceManager* presence = GamePresenceManager::getInstance();
        presence->modelId = presence->roomId = presence->teamId = 0;
        EXPECT_EQ(presence->onReqMatchGame(41, 0), 1);
        // The matchmaking overlay enters the found game; once the room is open the test picks, as
        // the sprite choice would.
        EXPECT_TRUE(runUntil([&] { return presence->getTeamChoseInfoCount() > 0; }, 20)) << "no room opened";
        chooser.pick();
        EXPECT_TRUE(runUntil([&] { return sceneTag() == SceneFight::TAG_SCENE_FIGHT; }, 20)) << "no battle pushed";
        SceneFight* battle = SceneFight::getLive();
        EXPECT_TRUE(runUntil([&] { return battle && !battle->getLoadingScreen() && FightMap::getInstance(); }, 20));
        return battle;
    }

    // Steps until `done`, failing when two reconnect overlays are ever open at once.
    template <class Pred> bool runWithOneOverlayAtMost(Pred done, double seconds)
    {
        return runUntil(
            [&] {
                EXPECT_LE(countDialogs<DialogRestart>(), 1);
                return done();
            },
            seconds);
    }

    qvpeer::Peer peer;
    engine::GLViewOffscreen* view = nullptr;
    std::unique_ptr<GameApplication> app;
    SceneMain* lobby = nullptr;
    Chooser chooser;
};

TEST_F(ReconnectTest, ADropInTheLobbyReconnectsBehindOneOverlayAndTheLobbyWorksAgain)
{
    launchToLobby();
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_level_award").empty(); }, 10));
    const size_t hallEntries = peer.requests("qv.req_presence_hall").size();
    peer.dropConnections(Role::Game);
    ASSERT_TRUE(runWithOneOverlayAtMost([&] { return reconnectOverlay() != nullptr; }, 10)) << "no overlay";
    ASSERT_TRUE(runWithOneOverlayAtMost([&] { return reconnectOverlay() == nullptr; }, 10)) << "overlay stayed";
    EXPECT_EQ(peer.connectionCount(Role::Game), 2);
    EXPECT_EQ(peer.requests("qv.req_presence_hall").size(), hallEntries + 1);
    EXPECT_TRUE(peer.requests("qv.req_re_connect").empty()) << "the hall holds no battle";
    EXPECT_EQ(sceneTag(), SceneMain::TAG_SCENE);

    // The new connection carries the lobby's pushes.
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_gain_item"));
    EXPECT_TRUE(runUntil([&] { return countDialogs<DialogShowAwards>() == 1; }, 10)) << "no rewards list";
    // A server restart now ends the run behind its quit box; a later close opens no overlay.
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_server_restart"));
    EXPECT_TRUE(runUntil([&] { return PlayerCommManager::getInstance()->isServerRestarting(); }, 10));
    peer.dropConnections(Role::Game);
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(reconnectOverlay(), nullptr);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(ReconnectTest, ADropDuringABattleRejoinsAndContinuesTheRunningBattle)
{
    launchToLobby();
    SceneFight* battle = matchPickAndLoad();
    ASSERT_NE(battle, nullptr);
    FightPlayer* before = FightMap::getInstance()->getMyself();
    ASSERT_NE(before, nullptr);

    qvpeer::holdGame(peer, kHeld);
    peer.dropConnections(Role::Game);
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_re_connect").empty(); }, 10)) << "no rejoin asked";
    ASSERT_TRUE(runUntil([&] { return reconnectOverlay() == nullptr; }, 10)) << "overlay stayed";
    runUntil([] { return false; }, 0.3);

    EXPECT_EQ(sceneTag(), SceneFight::TAG_SCENE_FIGHT);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "one battle over the lobby";
    EXPECT_EQ(SceneFight::getLive(), battle) << "the same battle continues";
    ASSERT_NE(FightMap::getInstance(), nullptr);
    EXPECT_NE(FightMap::getInstance()->getMyself(), before) << "the fighters were rebuilt";
    EXPECT_EQ(GameManager::getInstance()->getGameUser()->targetServerId, kHeld.appid);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(ReconnectTest, ADropDuringABattleTheHallNoLongerHoldsReturnsToTheLobby)
{
    launchToLobby();
    ASSERT_NE(matchPickAndLoad(), nullptr);
    peer.dropConnections(Role::Game);
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE && !SceneFight::getLive(); }, 15));
    EXPECT_EQ(reconnectOverlay(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_TRUE(peer.requests("qv.req_re_connect").empty());
}

TEST_F(ReconnectTest, ARefusedHallEntryEndsAtTheQuitBox)
{
    launchToLobby();
    qvpeer::refuseHallEntry(peer, "The hall is closed");
    peer.dropConnections(Role::Game);
    ASSERT_TRUE(runUntil([&] { return reconnectOverlay() && reconnectOverlay()->getServerDownBox(); }, 10))
        << "no quit box";
    EXPECT_EQ(countDialogs<DialogRestart>(), 1);
    EXPECT_EQ(reconnectOverlay()->getSpinner(), nullptr);
}

TEST_F(ReconnectTest, ABattleHeldAtLoginIsRejoinedThroughTheRejoinOverlay)
{
    qvpeer::holdGame(peer, kHeld);
    launchToLobby();
    ASSERT_EQ(countDialogs<DialogReconnect>(), 1) << "the rejoin overlay opens with the lobby";
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneFight::TAG_SCENE_FIGHT; }, 15)) << "no battle";
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "exactly one battle pushed";
    EXPECT_EQ(peer.requests("qv.req_re_connect").size(), 1u);
    EXPECT_EQ(countDialogs<DialogReconnect>(), 0);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(ReconnectTest, ARefusedRejoinAtLoginLeavesThePlayerInTheLobbyWithAToast)
{
    qvpeer::holdGame(peer, kHeld);
    qvpeer::refuseRejoin(peer, "That battle is over");
    launchToLobby();
    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_re_connect").empty(); }, 10));
    ASSERT_TRUE(runUntil([&] { return countDialogs<DialogReconnect>() == 0; }, 10));
    EXPECT_NE(lobby->getChildByTag(TAG_TOAST), nullptr) << "the refusal's message";
    EXPECT_EQ(sceneTag(), SceneMain::TAG_SCENE);
    EXPECT_EQ(dialogs()->getChildrenCount(), 0u) << "no further dialogs";
    GameUser* user = GameManager::getInstance()->getGameUser();
    EXPECT_EQ(user->targetServerId, user->hallServerId);
}

}  // namespace
