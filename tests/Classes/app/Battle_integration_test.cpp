// Battles from the lobby over the loopback peer, headless and offscreen: a match is asked for, found
// and entered, the sprite is picked, the battle is pushed over the lobby, its loading screen loads one
// entry a frame for at least 3 s, the map shows the peer's fighters and follows their moves, a skill
// pressed on its button goes to the peer and its bolt flies and hits, and the result (a promotion, a
// demotion or an unchanged grade) shows its pages and leads back to the lobby with every battle callback
// taken back. The peer's battle is data.
#include "tests/Classes/app/LobbyRoadFixture.h"

#include "core/GameDelegate.h"
#include "data/GameFightManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "fight/DialogFightResult.h"
#include "fight/FightBlood.h"
#include "fight/FightConsole.h"
#include "fight/FightEnterLayer.h"
#include "fight/FightHandler.h"
#include "fight/FightKeys.h"
#include "fight/FightMap.h"
#include "fight/FightMember.h"
#include "fight/FightPing.h"
#include "fight/FightPlayer.h"
#include "fight/FightSkillBtn.h"
#include "fight/FightSkillEffect.h"
#include "fight/SceneFight.h"
#include "support/OffscreenView.h"

#include "msg_fight.pb.h"
#include "msg_presentgame.pb.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using qvpeer::Role;

// Stands in for the sprite choice: picks once the room is open.
struct Chooser {
    void pick()
    {
        GamePresenceManager::getInstance()->onReqChoseSprite(1002, false);
        GamePresenceManager::getInstance()->onReqChoseSprite(1001, true);
    }
};

class BattleTest : public LobbyRoadTest {
protected:
    void SetUp() override
    {
        LobbyRoadTest::SetUp();
        // The matching manager outlives the flow; each test starts it anew on the new hub.
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        ASSERT_TRUE(useSampleResources());
        view = useOffscreenView("battle-test");
        ASSERT_TRUE(enterLobby(kNewPlayerLoginWithoutNotice));
    }
    void TearDown() override
    {
        LobbyRoadTest::TearDown();
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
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

    static DialogFightResult* resultOf(SceneFight* layer)
    {
        for (engine::Node* child : layer->getChildren())
            if (auto* d = dynamic_cast<DialogFightResult*>(child)) return d;
        return nullptr;
    }

    // Steps the game's clock, not the wall's, by `dt` until `done` holds or `seconds` of game time
    // have passed: the result pages' timings, whatever a frame costs on a loaded machine.
    template <class Pred> bool stepUntil(Pred done, float seconds, float dt = 0.05f)
    {
        for (float t = 0; t < seconds; t += dt) {
            director()->step(dt);
            if (done()) return true;
        }
        return false;
    }

    void touchAt(engine::EventTouch::EventCode code, const engine::Vec2& at)
    {
        director()->getEventDispatcher()->handleTouch(code, 1, at);
    }

    engine::GLViewOffscreen* view = nullptr;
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
    EXPECT_EQ(entries, 2 + 4 + 1) << "map 101 is 2 x 2 tiles; the own skill's bolt";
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
    EXPECT_TRUE(runUntil([&] { return (result = resultOf(layer)) != nullptr; }, 10)) << "no result";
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
    EXPECT_TRUE(runUntil([&] { return resultOf(layer) != nullptr; }, 5));
    EXPECT_TRUE(runUntil([&] { return !layer->getLoadingScreen(); }, 20));
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(BattleTest, ASkillPressedOnItsButtonGoesToThePeerAndItsBoltFliesAndHits)
{
    peer.setBattleAutoPlay(false);
    SceneFight* layer = matchAndPick();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(runUntil([&] { return !layer->getLoadingScreen(); }, 20));
    FightMap* map = FightMap::getInstance();
    ASSERT_NE(map, nullptr);
    FightMember* rival = map->getMemberByUid(20002, false);
    ASSERT_NE(rival, nullptr);
    FightBlood* rivalBar = map->getBloodByUid(20002);
    ASSERT_NE(rivalBar, nullptr);
    EXPECT_EQ(rivalBar->getShownHp(), 700);
    // A battle with nothing scripted but its end a minute away: what follows is the skill's answer.
    std::string error;
    ASSERT_TRUE(peer.setBattleScript("@ 60000 qv.rsp_fight_result\n", &error)) << error;
    peer.playBattle(10001);

    FightSkillBtn* button = layer->getConsole()->getFirstButton();
    ASSERT_EQ(button->getSkillId(), 1100101) << "the sprite's first skill";
    const engine::Size size = button->getContentSize();
    const engine::Vec2 centre = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    touchAt(engine::EventTouch::EventCode::Began, centre);
    EXPECT_NE(map->getChildByTag(FightMap::TAG_SKILL_AREA), nullptr) << "aiming";
    runFor(0.2);
    touchAt(engine::EventTouch::EventCode::Ended, centre);

    ASSERT_TRUE(runUntil([&] { return !peer.requests("qv.req_skill").empty(); }, 5)) << "no skill request";
    qv::req_skill sent;
    ASSERT_TRUE(sent.ParseFromString(peer.requests("qv.req_skill").front().payload));
    EXPECT_EQ(sent.skillid(), 1100101);
    EXPECT_EQ(sent.direction(), 0) << "aimed at the rival, straight to the right";
    EXPECT_EQ(sent.action(), 0);

    // The skill push puts the button into its 1.5 s cooldown; the bolt leaves the player and flies right.
    EXPECT_TRUE(runUntil([&] { return button->getStatus() == 1; }, 5)) << "no cooldown";
    FightSkillEffect* bolt = nullptr;
    EXPECT_TRUE(runUntil(
        [&] {
            for (const auto& effect : map->getEffects())
                if (effect->skillId == 1100101 && effect->casterId == 10001) bolt = effect.get();
            return bolt != nullptr;
        },
        5))
        << "no bolt";
    ASSERT_NE(bolt, nullptr);
    EXPECT_NE(bolt->getParticle(), nullptr) << "drawn";
    ASSERT_TRUE(bolt->getParent() != nullptr && bolt->isVisible());
    const engine::Vec2 onScreen = bolt->getParent()->convertToWorldSpace(bolt->getPosition());
    EXPECT_TRUE(engine::Rect(0, 0, 1334, 750).containsPoint(onScreen)) << "in the window";
    const engine::RefPtr<FightSkillEffect> held(bolt);  // looked at after the map lets it go
    const float startX = bolt->getPositionX();
    runFor(0.15);
    EXPECT_GT(held->getPositionX(), startX) << "flying";
    // The hit, then the bolt's end; the button is ready again.
    EXPECT_TRUE(runUntil([&] { return rivalBar->getShownHp() == 550; }, 5)) << "no hit";
    EXPECT_TRUE(runUntil([&] { return map->getEffects().empty(); }, 5)) << "the bolt stayed";
    EXPECT_TRUE(runUntil([&] { return button->getStatus() == 0; }, 5)) << "still cooling down";
    runFor(3);  // the peer's late end of the bolt finds nothing to remove
    EXPECT_EQ(peer.skillsAnswered(), 1);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(BattleTest, TheSkillKeysUnderTheResultDialogSendNothing)
{
    // The desktop's keys, on for this battle only.
    struct KeysOn {
        KeysOn() { FightKeys::setEnabled(true); }
        ~KeysOn() { FightKeys::setEnabled(false); }
    } keysOn;
    peer.setBattleAutoPlay(false);
    SceneFight* layer = matchAndPick();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(runUntil([&] { return !layer->getLoadingScreen(); }, 20));
    std::string error;
    ASSERT_TRUE(peer.setBattleScript("@ 1500 qv.rsp_fight_result\n", &error)) << error;
    peer.playBattle(10001);
    engine::EventDispatcher* input = director()->getEventDispatcher();
    auto tapKey = [&](engine::KeyCode code) {
        input->handleKey(code, true);
        runFor(0.1);
        input->handleKey(code, false);
    };

    // Before the result the key reaches the peer as the finger would.
    tapKey(engine::KeyCode::Digit1);
    ASSERT_TRUE(runUntil([&] { return peer.requests("qv.req_skill").size() == 1; }, 5)) << "the key sent nothing";
    ASSERT_TRUE(runUntil([&] { return resultOf(layer) != nullptr; }, 10)) << "no result";
    const size_t sent = peer.requests("qv.req_skill").size();
    for (int round = 0; round < 3; ++round) {
        tapKey(engine::KeyCode::Digit1);
        tapKey(engine::KeyCode::Digit2);
        runFor(0.5);  // past the first skill's cooldown
    }
    runFor(0.5);
    EXPECT_EQ(peer.requests("qv.req_skill").size(), sent) << "a skill request after the result";
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(BattleTest, APromotionADemotionAndAnUnchangedGradeEachShowTheirResultPages)
{
    struct Case {
        const char* result;  // the peer's result script
        const char* oldGrade;
        const char* newGrade;
        bool unchanged;
        int rows;
    };
    const Case cases[] = {
        {"", "Silver", "Gold", false, 2},
        {"demotion", "Gold", "Silver", false, 2},
        {"unchanged", "Gold", "Gold", true, 2},
    };
    std::string error;
    ASSERT_TRUE(peer.setBattleScript("@ 300 qv.rsp_fight_result\n", &error)) << error;
    EXPECT_FALSE(peer.setBattleResult("../rsp_login", &error));
    EXPECT_FALSE(peer.setBattleResult("draw", &error)) << "no such script";
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.result ? c.result : "promotion");
        ASSERT_TRUE(peer.setBattleResult(c.result, &error)) << error;
        SceneFight* layer = matchAndPick();
        ASSERT_NE(layer, nullptr);
        DialogFightResult* result = nullptr;
        ASSERT_TRUE(runUntil([&] { return (result = resultOf(layer)) != nullptr; }, 10)) << "no result";
        EXPECT_EQ(result->getPage(), DialogFightResult::GRADE_PAGE);
        auto* gradeName = dynamic_cast<engine::Label*>(result->getChildByTag(DialogFightResult::TAG_GRADE_NAME));
        ASSERT_NE(gradeName, nullptr);
        EXPECT_EQ(gradeName->getString(), c.oldGrade);
        // The stars move (or not), the new grade shows, then the continue button with its timer.
        EXPECT_TRUE(stepUntil([&] { return result->haveButtons(); }, 8)) << "no continue button";
        EXPECT_EQ(gradeName->getString(), c.newGrade);
        EXPECT_EQ(result->getChildByTag(DialogFightResult::TAG_UNCHANGED_NOTE) != nullptr, c.unchanged);
        EXPECT_TRUE(stepUntil([&] { return result->getPage() == DialogFightResult::AWARD_PAGE; }, 5.2f));
        // A touch turns to the rank page; its back button pops the battle, once.
        touchAt(engine::EventTouch::EventCode::Began, engine::Vec2(667, 375));
        touchAt(engine::EventTouch::EventCode::Ended, engine::Vec2(667, 375));
        ASSERT_EQ(result->getPage(), DialogFightResult::RANK_PAGE);
        ASSERT_NE(result->getTable(), nullptr);
        EXPECT_EQ(result->numberOfCellsInTableView(result->getTable()), c.rows);
        result->onClickBack(nullptr);
        result->onClickBack(nullptr);
        ASSERT_TRUE(runUntil([&] { return sceneTag() == SceneMain::TAG_SCENE && !SceneFight::getLive(); }, 5));
        runFor(0.3);
        EXPECT_EQ(director()->getSceneStackSize(), 1u);
    }
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
