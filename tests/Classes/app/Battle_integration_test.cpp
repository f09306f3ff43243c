// One battle from the lobby over the loopback peer, headless and offscreen: a match is asked for, found
// and entered, the sprite is picked, the battle is pushed over the lobby, its loading screen loads one
// entry a frame for at least 3 s, the map shows the peer's fighters and follows their moves, and the
// result leads back to the lobby with every battle callback taken back. The peer's battle is data.
#include "tests/Classes/app/AppTestFixture.h"

#include "app/GameApplication.h"
#include "core/GameDelegate.h"
#include "data/GameFightManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "fight/DialogFightResult.h"
#include "fight/FightBlood.h"
#include "fight/FightEnterLayer.h"
#include "fight/FightHandler.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPing.h"
#include "fight/FightPlayer.h"
#include "fight/SceneFight.h"
#include "scene/SceneMain.h"
#include "support/OffscreenView.h"
#include "tests/peer/Peer.h"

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

// Stands in for the sprite choice: picks once the room is open.
struct Chooser {
    void pick()
    {
        GamePresenceManager::getInstance()->onReqChoseSprite(1002, false);
        GamePresenceManager::getInstance()->onReqChoseSprite(1001, true);
    }
};

class BattleTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The matching manager outlives the flow; each test starts it anew on the new hub.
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
        view = testsupport::sharedOffscreenView("battle-test", 1334, 750);
        if (view) {
            director()->setView(view);
            engine::Renderer::install();
        }
        peer.setReply("qv.rsp_login", kLoginWithoutNotice);
        app = std::make_unique<GameApplication>();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE; }, 60)) << "lobby not reached";
        ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_level_award").empty(); }, 10));
    }
    void TearDown() override
    {
        app.reset();
        AppTest::TearDown();
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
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

    // From the lobby to the pushed battle scene, through the managers.
    SceneFight* matchAndPick()
    {
        GamePresenceManager* presence = GamePresenceManager::getInstance();
        presence->modelId = presence->roomId = presence->teamId = 0;
        EXPECT_EQ(presence->onReqMatchGame(41, 0), 1);
        // The matchmaking overlay enters the found game; once the room is open the test picks, as
        // the sprite choice would.
        EXPECT_TRUE(runUntil([&] { return presence->getTeamChoseInfoCount() > 0; }, 20)) << "no room opened";
        chooser.pick();
        EXPECT_TRUE(runUntil([&] { return sceneTag() == SceneFight::TAG_SCENE_FIGHT; }, 20)) << "no battle pushed";
        return SceneFight::getLive();
    }

    qvpeer::Peer peer;
    engine::GLViewOffscreen* view = nullptr;
    std::unique_ptr<GameApplication> app;
    Chooser chooser;
};

TEST_F(BattleTest, FromTheLobbyThroughLoadingToTheMapAndTheResultBackToTheLobby)
{
    peer.setBattleAutoPlay(false);
    SceneFight* layer = matchAndPick();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 2u) << "the battle is pushed over the lobby";

    // Loading: one entry a frame, at least 3 s of frames.
    FightEnterLayer* loading = layer->getLoadingScreen();
    ASSERT_NE(loading, nullptr);
    const int entries = static_cast<int>(loading->getResourceList().size() + loading->getParticleList().size());
    EXPECT_EQ(entries, 2 + 4) << "map 101 is 2 x 2 tiles";
    int frames = 0, lastLoaded = loading->getLoadedCount();
    while (layer->getLoadingScreen() && frames < 600) {
        director()->step(1.0f / 60);
        ++frames;
        if (layer->getLoadingScreen()) {
            EXPECT_LE(loading->getLoadedCount() - lastLoaded, 1) << "more than one entry in a frame";
            lastLoaded = loading->getLoadedCount();
        }
    }
    ASSERT_EQ(layer->getLoadingScreen(), nullptr);
    EXPECT_GE(frames, 180) << "handed over before 3 s";
    EXPECT_LT(frames, 200);

    // The map of the battle start, with the own fighter and the rival (the one who left and the one
    // without a player are not there).
    FightMap* map = FightMap::getInstance();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getMapId(), 101);
    ASSERT_NE(map->getMyself(), nullptr);
    EXPECT_EQ(map->getMyself()->getUserId(), 10001);
    ASSERT_EQ(map->getMembers().size(), 1u);
    FightMember* rival = map->getMemberByUid(20002, false);
    ASSERT_NE(rival, nullptr);

    // The peer's battle: three more fighters, moves, a correction, a stop, the ranking and the result.
    peer.playBattle(10001);
    EXPECT_TRUE(runUntil([&] { return map->getMembers().size() == 4u; }, 10)) << "the joining fighters never came";
    EXPECT_TRUE(runUntil([&] { return rival->getRealPt() == engine::Vec2(900, 420); }, 10));
    EXPECT_FALSE(rival->isStop);
    EXPECT_EQ(rival->direction, 90);
    EXPECT_TRUE(runUntil([&] { return rival->getRealPt() == engine::Vec2(920, 480); }, 10)) << "no correction";
    EXPECT_TRUE(runUntil([&] { return rival->isStop; }, 10));
    EXPECT_EQ(rival->getPosition(), engine::Vec2(920, 480));
    // Player rows of a single game, then two team rows and a player's new score.
    EXPECT_TRUE(runUntil([&] { return GameFightManager::getInstance()->getRankCount() == 5; }, 10));
    // The probe was answered (the loopback's figure replaces the first one), tips arrived, the day broke.
    ASSERT_NE(layer->getPing(), nullptr);
    EXPECT_NE(layer->getPing()->getLabel()->getString(), "30ms");
    EXPECT_NE(layer->getTipManager(), nullptr);
    EXPECT_TRUE(runUntil([&] { return !GameFightManager::getInstance()->fog; }, 10));

    // Fighters' states after the peer's damage, kill and revive, held status, damage over time and dashes.
    // Only lasting outcomes are checked: a loaded machine may take several pushes in one frame.
    FightMember* owl = map->getMemberByUid(30004, false);
    FightMember* hare = map->getMemberByUid(30005, false);
    FightMember* fox = map->getMemberByUid(30006, false);
    ASSERT_TRUE(owl && hare && fox);
    const engine::Vec2 hareAt = hare->getPosition();
    EXPECT_TRUE(runUntil([&] { return map->getBloodByUid(30006)->getShownHp() < 600; }, 10)) << "no tick";
    EXPECT_TRUE(runUntil([&] { return rival->getPosition().distance(engine::Vec2(1000, 500)) < 1; }, 10))
        << "the rival never dashed";
    EXPECT_TRUE(runUntil(
        [&] {
            return owl->statusBits == 0 && map->getBloodByUid(30004)->getShownHp() == 600 &&
                   owl->getBody()->isVisible();
        },
        10))
        << "no revive";
    EXPECT_TRUE(runUntil([&] { return !hare->inMoveSkill && hare->statusBits == 0 && !hare->isImmobile; }, 10));
    EXPECT_EQ(hare->getPosition(), hareAt) << "a move skill without a target point keeps the fighter in place";

    DialogFightResult* result = nullptr;
    EXPECT_TRUE(runUntil(
        [&] {
            for (engine::Node* child : layer->getChildren())
                if (auto* d = dynamic_cast<DialogFightResult*>(child)) result = d;
            return result != nullptr;
        },
        10))
        << "no result";
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(GameFightManager::getInstance()->rank, 1);
    for (const auto& member : map->getMembers()) EXPECT_TRUE(member->isStop);

    // Leaving: back to the same lobby, the battle's callbacks gone.
    result->leaveBattle();
    ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE && !SceneFight::getLive(); }, 5));
    EXPECT_EQ(FightMap::getInstance(), nullptr);
    GameUser* user = GameManager::getInstance()->getGameUser();
    EXPECT_EQ(user->targetServerId, user->hallServerId);
    // Late battle pushes find nobody listening (the sanitizer build checks nothing freed is reached).
    for (const char* late :
         {"qv.rsp_notify_move", "qv.rsp_fight_scene", "qv.rsp_revise_time", "qv.rsp_fight_rank", "qv.rsp_fight_tip",
          "qv.rsp_change_flog", "qv.rsp_notify_trigger_effect", "qv.rsp_fight_result"})
        EXPECT_TRUE(peer.push(Role::Game, late)) << late;
    runUntil([] { return false; }, 0.5);
    EXPECT_EQ(sceneTag(), SceneMain::TAG_SCENE);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(BattleTest, ThePeersBattleIsDataThatATestCanVary)
{
    std::string error;
    ASSERT_TRUE(peer.setBattleScript("# a short battle\n@ 0 qv.rsp_notify_move\nmoveuser: 20002 direction: 0 pt: "
                                     "26214600\n@ 300 qv.rsp_fight_result\n",
                                     &error))
        << error;
    EXPECT_FALSE(peer.setBattleScript("@ soon qv.rsp_fight_result\n", &error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_FALSE(peer.setBattleScript("@ 500 qv.rsp_fight_result\n@ 100 qv.rsp_notify_move\n", &error));

    SceneFight* layer = matchAndPick();  // auto-play: the script starts with the battle
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(runUntil([&] { return peer.battleDone(); }, 10));
    EXPECT_EQ(peer.battleStepsSent(), 2);
    // The result reached the scene while it was still loading: the dialog is over the loading screen.
    bool shown = false;
    EXPECT_TRUE(runUntil(
        [&] {
            for (engine::Node* child : layer->getChildren())
                if (dynamic_cast<DialogFightResult*>(child)) shown = true;
            return shown;
        },
        5));
    EXPECT_TRUE(runUntil([&] { return !layer->getLoadingScreen(); }, 20));
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
