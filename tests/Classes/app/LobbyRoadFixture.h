// The application launched against the loopback peer and run to the lobby, for end-to-end tests
// that start where a player starts: in the lobby, with the lobby's own first request answered.
// A test's SetUp calls LobbyRoadTest::SetUp, scripts the peer or attaches a view, then enterLobby()
// (or launch(), for a test that watches the road to the lobby itself).
#pragma once

#include "tests/Classes/app/AppTestFixture.h"

#include "app/GameApplication.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "scene/SceneMain.h"
#include "scene/SceneUtil.h"
#include "support/OffscreenView.h"
#include "support/ScreenCheck.h"
#include "tests/peer/Peer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

// The peer's login reply without its announcement, so that hall entry starts at once; a new player.
inline const char* const kNewPlayerLoginWithoutNotice = R"(result: 0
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

// The same for a player who has played before (no first-game guide).
inline const char* const kReturningLoginWithoutNotice = R"(result: 0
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

class LobbyRoadTest : public AppTest {
protected:
    // Starts the peer and points the login and update roads at it; nothing is launched yet.
    void SetUp() override
    {
        AppTest::SetUp();
        std::string error;
        ASSERT_TRUE(peer.start(&error)) << error;
        keepTimeWith(peer);
        GameFlowLinks::setLoginPortOverride(peer.port(qvpeer::Role::Login));
        GameFlowLinks::setUpdatePortOverride(peer.port(qvpeer::Role::Update));
    }
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
        peer.stop();
    }

    // Makes the sample resources (scripts/make_sample_resources) and reads resources from them, so
    // that screens have pictures, toasts their background and texts their words.
    ::testing::AssertionResult useSampleResources()
    {
        const std::string make = std::string("python3 ") + QV_SOURCE_DIR + "/scripts/make_sample_resources " +
                                 dir.file("res") + " > /dev/null";
        if (std::system(make.c_str()) != 0) return ::testing::AssertionFailure() << "no sample resources";
        engine::FileUtils::getInstance()->setResourceRoot(dir.file("res"));
        return ::testing::AssertionSuccess();
    }

    // Puts the shared 1334 x 750 offscreen view `name` on the director and installs the renderer, so
    // that screens are drawn; null (and nothing drawn) when no offscreen context can be made.
    static engine::GLViewOffscreen* useOffscreenView(const char* name)
    {
        engine::GLViewOffscreen* view = testsupport::sharedOffscreenView(name, 1334, 750);
        if (view) {
            director()->setView(view);
            engine::Renderer::install();
        }
        return view;
    }

    // Launches the application with `loginReply` as the peer's login answer; nothing runs yet.
    ::testing::AssertionResult launch(const std::string& loginReply)
    {
        peer.setReply("qv.rsp_login", loginReply);
        app = std::make_unique<GameApplication>();
        if (!app->applicationDidFinishLaunching()) return ::testing::AssertionFailure() << "launch failed";
        return ::testing::AssertionSuccess();
    }

    // Launches as launch() does and runs the application until the lobby is up and its first request
    // (the level award) has been answered; sets `lobby`.
    ::testing::AssertionResult enterLobby(const char* loginReply)
    {
        ::testing::AssertionResult launched = launch(loginReply);
        if (!launched) return launched;
        if (!runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60))
            return ::testing::AssertionFailure() << "lobby not reached";
        lobby = static_cast<SceneMain*>(SceneUtil::runningRootLayer());
        if (!lobby) return ::testing::AssertionFailure() << "the lobby scene has no root layer";
        if (!runUntil([&] { return !peer.requests("qv.req_level_award").empty(); }, 10))
            return ::testing::AssertionFailure() << "the lobby's first request never reached the peer";
        runFor(0.3);
        return ::testing::AssertionSuccess();
    }

    // A tap (touch 0) at the centre of `node` as drawn on the window.
    static void tapCentre(const engine::Node* node)
    {
        const engine::Rect at = testsupport::ScreenCheck::windowRect(node);
        const engine::Vec2 centre(at.getMidX(), at.getMidY());
        engine::EventDispatcher* dispatcher = director()->getEventDispatcher();
        dispatcher->handleTouch(engine::EventTouch::EventCode::Began, 0, centre);
        dispatcher->handleTouch(engine::EventTouch::EventCode::Ended, 0, centre);
    }

    int sceneTag() const
    {
        engine::Scene* scene = director()->getRunningScene();
        return scene ? scene->getTag() : -1;
    }

    qvpeer::Peer peer;
    std::unique_ptr<GameApplication> app;
    SceneMain* lobby = nullptr;
};
