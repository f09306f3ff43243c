// The matching and battle requests as the server reads them, and the locally built battles that take
// their sprite and skill records from the reference tables.
#include "core/GameComm.h"
#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameRoleManager.h"
#include "data/GameSkillManager.h"
#include "data/QuorGameObjUser.h"

#include "msg_commtip.pb.h"
#include "msg_fight.pb.h"
#include "msg_presentgame.pb.h"
#include "msg_quorhall.pb.h"
#include "msg_skill.pb.h"
#include "msg_spirite.pb.h"
#include "obj_user.pb.h"

#include <gtest/gtest.h>

#include "Classes/data/RefDataFixture.h"
#include "support/LogCapture.h"

namespace {

// The base fixture provides the client hub and the peer that stands for the server. Tests call a
// manager and then read the request back from the peer's side with nextRequestAs(), so they check
// what was really sent and not just the manager's fields.
class BattleRequestsTest : public RefDataFixture {
protected:
    void SetUp() override
    {
        // The base has to run first, because hub is used a few lines below.
        RefDataFixture::SetUp();
        qv::obj_user profile;
        profile.set_userid(4242);
        profile.set_nickname("Rook");
        profile.set_sexy(1);
        profile.set_gameserverid(9301);
        hub->getGameUser()->setGameUserdata(profile);
    }
    void TearDown() override
    {
        // These managers are single instances, so ids, flags and tables left in them would change
        // the result of the next test.
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        GameHallManager::removeSelf();
        GameRoleManager::removeSelf();
        GameSkillManager::removeSelf();
        RefDataFixture::TearDown();
    }

    // Sprite 1001 (skills 101 and 102) and sprite 1002, whose skills are not in the skill table.
    static void loadTables()
    {
        qv::rsp_spirit sprites;
        qv::obj_spirite* row = sprites.add_spirites();
        row->set_spiriteid(1001);
        row->set_isopen(1);
        row->set_initblood(800);
        row->set_initmaxblood(900);
        row->set_initattack(60);
        row->set_initdefense(30);
        row->set_speed(240);
        row->set_view(500);
        row->set_initbulletcnt(4);
        row->set_activeskill1(101);
        row->set_activeskill2(102);
        row = sprites.add_spirites();
        row->set_spiriteid(1002);
        row->set_isopen(1);
        // This row sets no blood, speed or bullets, and its skill ids 201 and 202 have no record
        // in the table built below.
        row->set_activeskill1(201);
        row->set_activeskill2(202);
        GameRoleManager::getInstance()->onRspSprite(sprites);

        qv::rsp_active_skill skills;
        skills.set_userid(4242);
        for (int id : {101, 102}) {
            qv::obj_active_skill* skill = skills.add_skills();
            skill->set_skillid(id);
            skill->set_skillname("s");
            skill->set_skilldesc("d");
            // The values differ per skill so that mixed-up records show: 101 gets type 1 and
            // cool-down 1010, 102 gets type 0 and 1020.
            skill->set_cdtype(id == 101 ? 1 : 0);
            skill->set_cd(id * 10);
        }
        GameSkillManager::getInstance()->onRspActiveSkill(skills);
    }

    GameFightManager* fight() { return GameFightManager::getInstance(); }
    GamePresenceManager* presence() { return GamePresenceManager::getInstance(); }
};

TEST_F(BattleRequestsTest, MoveSendsADirectionOnlyWhenItTurnedADegreeAndStopsOnce)
{
    // Three different ids, so that a swapped argument would change the packed fight info compared
    // below.
    fight()->modelId = 41;
    fight()->roomId = 5;
    fight()->teamId = 2;
    // The pair dx, dy is a vector whose angle is sent in whole degrees from 0 to 359: (0, 1) gives
    // 90 and (0, -1) gives 270. A stop is sent as -1.
    struct Step {
        float dx, dy;
        bool stop;
        int sent;  // the direction the server reads; -2 when nothing goes out
    };
    // The rows depend on their order, as each turn is measured from the last direction sent, not
    // the last one asked for. The step at 0.57 degrees is held back and leaves 0 as the reference,
    // so the next at 1.15 is far enough and goes out as 1. Measured from the skipped step it would
    // be only 0.57 again. The last row is 333.4 degrees, sent as 333.
    const Step steps[] = {
        {0, 0, true, -2},                                  // already stopped
        {1, 0, false, 0},          {1, 0.01f, false, -2},  // 0.57 degrees on
        {1, 0.02f, false, 1},                              // 1.15 degrees on
        {0, -1, false, 270},       {-1, 0, false, 180},
        {-1, -0.0174f, false, -2},                    // 180.997: less than a degree from 180
        {0, 0, true, -1},          {0, 0, true, -2},  // stopped already
        {0, 1, false, 90},                            // any direction after a stop
        {1, -1e-7f, false, 0},                        // a hair under 360 wraps to 0
        {1, -0.5f, false, 333},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.dx << "," << step.dy << (step.stop ? " stop" : ""));
        const int result = fight()->onReqMove(step.dx, step.dy, step.stop);
        // A held-back move returns 0 and nothing is read for it. If it were sent after all, the
        // next read or the final check for pending requests would find it.
        if (step.sent == -2) {
            EXPECT_EQ(result, 0);
            continue;
        }
        EXPECT_EQ(result, 1);
        // This holds for a stop too, which leaves -1 behind; that is why a second stop is held
        // back and why any direction may follow.
        EXPECT_EQ(fight()->lastDirection, step.sent);
        qv::req_move move;
        ASSERT_TRUE(nextRequestAs(move));
        EXPECT_EQ(move.direction(), step.sent);
        EXPECT_EQ(move.info(), GameComm::makeFightInfo(41, 5, 2));
    }
    EXPECT_TRUE(pendingRequests().empty());
}

TEST_F(BattleRequestsTest, AMoveThatCouldNotGoOutIsSentOnceTheConnectionIsBack)
{
    // The first move sets the last direction to 90, the value the failed moves below must not
    // disturb.
    ASSERT_EQ(fight()->onReqMove(0, 1, false), 1);
    qv::req_move move;
    ASSERT_TRUE(nextRequestAs(move));
    ASSERT_EQ(move.direction(), 90);

    peer.closeConnection();
    qv::rsp_commtip probe;
    // The client does not know of the close at once, so the test keeps stepping and sending a
    // probe until sending reports 0. Only then is a move certain to fail.
    ASSERT_TRUE(stepUntil([&] { return hub->sendMessage(2, false, &probe) == 0; })) << "the close never came";
    // Both a turn and a stop fail here, as either could wrongly overwrite the last direction.
    EXPECT_EQ(fight()->onReqMove(1, 0, false), 0);
    EXPECT_EQ(fight()->onReqMove(0, 0, true), 0);
    EXPECT_EQ(fight()->lastDirection, 90) << "only a move that went out is the last one sent";

    ASSERT_TRUE(hub->connectGameServer("127.0.0.1", peer.port(), nullptr));
    ASSERT_TRUE(peer.accept());
    // Stepping ends at the first probe that goes out. It is then read off the peer, so that the
    // next request found there is the move.
    ASSERT_TRUE(stepUntil([&] { return hub->sendMessage(2, false, &probe) == 1; }));
    ASSERT_EQ(nextRequestName(), "qv.rsp_commtip");
    // Direction 0 is the same one that failed above. Had the failure been recorded as sent, this
    // move would count as no turn and return 0.
    EXPECT_EQ(fight()->onReqMove(1, 0, false), 1) << "the move that failed is not taken as sent";
    ASSERT_TRUE(nextRequestAs(move));
    EXPECT_EQ(move.direction(), 0);
    EXPECT_EQ(fight()->lastDirection, 0);
}

TEST_F(BattleRequestsTest, SkillAndSteeringCarryTheFightInfo)
{
    fight()->modelId = 51;
    fight()->roomId = 9;
    fight()->teamId = 1;
    // The direction is brought into the range 0 to 359 before sending, so -90 reaches the server
    // as 270.
    EXPECT_EQ(fight()->onReqSkill(101, -90, 2, 350), 1);
    qv::req_skill skill;
    ASSERT_TRUE(nextRequestAs(skill));
    EXPECT_EQ(skill.info(), GameComm::makeFightInfo(51, 9, 1));
    EXPECT_EQ(skill.skillid(), 101);
    EXPECT_EQ(skill.direction(), 270);
    EXPECT_EQ(skill.action(), 2);
    EXPECT_EQ(skill.touchtime(), 350);

    testsupport::LogCapture log;
    EXPECT_EQ(fight()->onReqChangeSkillDirection(101, 7, 3, 45), 1);
    qv::req_change_skill_direction steer;
    ASSERT_TRUE(nextRequestAs(steer));
    // The caller passes no user id; it is taken from the profile stored in SetUp().
    EXPECT_EQ(steer.userid(), 4242);
    EXPECT_EQ(steer.effectid(), 7);
    EXPECT_EQ(steer.index(), 3);
    EXPECT_EQ(steer.direction(), 45);
    EXPECT_EQ(log.count("onReqChangeSkillDirection"), 1);
}

TEST_F(BattleRequestsTest, TutorialFlagHoldsBackEverythingButSteering)
{
    // With the flag set, moves, stops, skills and rejoining all return 0 and send nothing.
    // Steering a skill ignores the flag, so it is the one request pending at the end.
    fight()->tutorialBattle = true;
    EXPECT_EQ(fight()->onReqMove(1, 0, false), 0);
    EXPECT_EQ(fight()->onReqMove(0, 0, true), 0);
    EXPECT_EQ(fight()->onReqSkill(101, 0, 1, 0), 0);
    EXPECT_EQ(fight()->onReqReConnnect(), 0);
    EXPECT_EQ(fight()->onReqChangeSkillDirection(101, 7, 0, 10), 1);
    EXPECT_EQ(pendingRequests(), std::vector<std::string>{"qv.req_change_skill_direction"});
}

TEST_F(BattleRequestsTest, RejoinUsesTheHallsBattleOrTellsTheCallbackThereIsNone)
{
    bool called = false;
    // It starts as a non-null address, so finding null later proves that the callback stored it.
    const void* seen = &called;
    // The receiver holds only pointers to the test's locals, which lets one delegate serve both
    // halves of the test.
    struct Receiver {
        bool* called;
        const void** seen;
        bool on(const qv::rsp_re_connect* reply)
        {
            *called = true;
            *seen = reply;
            return true;
        }
    } receiver{&called, &seen};
    fight()->setReconnectDelegate(MakeDelegate(&receiver, &Receiver::on));
    // The hall has reported no battle, so there is nothing to rejoin. The callback hears of it at
    // once through a null reply, and no request goes out.
    EXPECT_EQ(fight()->onReqReConnnect(), 0);
    EXPECT_TRUE(called);
    EXPECT_EQ(seen, nullptr);
    EXPECT_TRUE(pendingRequests().empty());

    qv::rsp_presence_hall hall;
    hall.set_result(true);
    qv::obj_game_info* game = hall.mutable_game();
    game->set_appid(9412);
    game->set_modelid(61);
    game->set_roomid(33);
    game->set_teamid(4);
    // The hall's reply is handed straight to its handler, which keeps the battle for the rejoin
    // request to pick up.
    GameHallManager::getInstance()->onRspPresenceHall(hall);
    called = false;
    EXPECT_EQ(fight()->onReqReConnnect(), 1);
    // Now the request is on its way, so the callback must not be told that there is no battle.
    EXPECT_FALSE(called);
    qv::req_re_connect rejoin;
    ASSERT_TRUE(nextRequestAs(rejoin));
    EXPECT_EQ(rejoin.userid(), 4242);
    EXPECT_EQ(rejoin.modelid(), 61);
    EXPECT_EQ(rejoin.roomid(), 33);
    EXPECT_EQ(rejoin.teamid(), 4);
}

TEST_F(BattleRequestsTest, MatchingRequestsRepeatTheStoredIds)
{
    hub->languageId = 1;
    // Known zeros make the first request independent of the manager's initial ids.
    presence()->modelId = presence()->roomId = presence()->teamId = 0;
    // A team id of -1 means the stored one is to be used. That is 0 here, and it is still written
    // into the message.
    EXPECT_EQ(presence()->onReqMatchGame(41, -1), 1);
    qv::req_match_game match;
    ASSERT_TRUE(nextRequestAs(match));
    EXPECT_EQ(match.userid(), 4242);
    EXPECT_EQ(match.modelid(), 41);
    ASSERT_TRUE(match.has_teamid());
    EXPECT_EQ(match.teamid(), 0);

    qv::req_cancel_match cancel;
    // Cancelling takes no arguments and repeats the mode of the last match request. Unlike that
    // request, it leaves out a team id of 0, but carries 77 further down.
    EXPECT_EQ(presence()->onReqCancelMatch(), 1);
    ASSERT_TRUE(nextRequestAs(cancel));
    EXPECT_EQ(cancel.modelid(), 41);
    EXPECT_FALSE(cancel.has_teamid());

    EXPECT_EQ(presence()->onReqMatchGame(61, 77), 1);
    ASSERT_TRUE(nextRequestAs(match));
    EXPECT_EQ(match.teamid(), 77);
    // The 77 passed explicitly just before was stored, so -1 now repeats it.
    EXPECT_EQ(presence()->onReqMatchGame(61, -1), 1);
    ASSERT_TRUE(nextRequestAs(match));
    EXPECT_EQ(match.teamid(), 77);
    EXPECT_EQ(presence()->onReqCancelMatch(), 1);
    ASSERT_TRUE(nextRequestAs(cancel));
    EXPECT_EQ(cancel.teamid(), 77);

    // The room is set by hand, since no server answer assigns one in this test. Entering then
    // combines the manager's mode, room and team with the hub's language and the profile's game
    // server.
    presence()->roomId = 12;
    EXPECT_EQ(presence()->onReqPresenceGame(qv::req_presence_game_ACTION_ACT_GAME_IN), 1);
    qv::req_presence_game enter;
    ASSERT_TRUE(nextRequestAs(enter));
    EXPECT_EQ(enter.action(), 0);
    EXPECT_EQ(enter.modelid(), 61);
    EXPECT_EQ(enter.roomid(), 12);
    EXPECT_EQ(enter.languageid(), 1);
    EXPECT_EQ(enter.serverid(), 9301);
    EXPECT_EQ(enter.teamid(), 77);

    EXPECT_EQ(presence()->onReqChoseSprite(1003, true), 1);
    qv::req_chose_spirite pick;
    ASSERT_TRUE(nextRequestAs(pick));
    EXPECT_EQ(pick.spiriteid(), 1003);
    EXPECT_TRUE(pick.sure());
    EXPECT_EQ(pick.modelid(), 61);
    EXPECT_EQ(pick.roomid(), 12);
    EXPECT_EQ(pick.teamid(), 77);
    // The skin stays unset, not zero, so the receiver can tell that none was chosen.
    EXPECT_FALSE(pick.has_skin());
}

TEST_F(BattleRequestsTest, TutorialBattleTakesSprite1001AndItsSkills)
{
    loadTables();
    // Leftovers of an earlier battle, which building the tutorial must reset to 0.
    fight()->teamId = 5;
    fight()->lastDirection = 90;
    fight()->makeGuideFightData();
    EXPECT_EQ(fight()->modelId, 11);
    EXPECT_EQ(fight()->mapId, 100);
    EXPECT_EQ(fight()->teamId, 0);
    EXPECT_EQ(fight()->lastDirection, 0);
    EXPECT_EQ(fight()->battleTime, 0);
    ASSERT_EQ(fight()->getMemberCount(), 1);
    QuorGameObjFightUser* me = fight()->getMySelf();
    ASSERT_NE(me, nullptr);
    // The tutorial puts the player in team 1, while the local battle in the last test uses 0.
    EXPECT_EQ(me->teammate, 1);
    EXPECT_EQ(me->opt, 0);
    EXPECT_EQ(me->nickname, "Rook");
    EXPECT_EQ(me->sexy, 1);
    const QuorGameObjFightSprite* sprite = me->getFightSprite();
    EXPECT_EQ(sprite->spiriteid, 1001);
    // Current and maximum blood differ in the table, so taking one for the other would fail here.
    EXPECT_EQ(sprite->blood, 800);
    EXPECT_EQ(sprite->maxblood, 900);
    EXPECT_EQ(sprite->attact, 60);
    EXPECT_EQ(sprite->defense, 30);
    EXPECT_EQ(sprite->speed, 240);
    EXPECT_EQ(sprite->view, 500);
    EXPECT_EQ(sprite->bullet, 4);
    // The starting place is set by the tutorial itself; the sprite table has no position.
    EXPECT_EQ(sprite->ptx, 300);
    EXPECT_EQ(sprite->pty, 950);
    // The entries follow the order of the sprite's two skill fields. Their state and cool-down
    // come from the skill records, so both tables must be loaded before the battle is built.
    ASSERT_EQ(sprite->skillCDs.size(), 2u);
    EXPECT_EQ(sprite->skillCDs[0]->skillid, 101);
    EXPECT_EQ(sprite->skillCDs[0]->cdstate, 1);
    EXPECT_EQ(sprite->skillCDs[0]->cd, 1010);
    EXPECT_EQ(sprite->skillCDs[1]->skillid, 102);
    EXPECT_EQ(sprite->skillCDs[1]->cd, 1020);

    // The local result of the tutorial.
    fight()->makeFightResult();
    EXPECT_EQ(fight()->rank, 1);
    ASSERT_EQ(fight()->getResultRankCount(), 1);
    // The player's row is found and named from the tutorial fighter, so the result has to be made
    // after the battle data.
    EXPECT_EQ(fight()->getResultRankByMySelf()->name, "Rook");
    EXPECT_EQ(fight()->getResultRankByMySelf()->score, 3);
}

TEST_F(BattleRequestsTest, LocalBattlesWithoutTheirRecordsAreBuiltFromFallbacks)
{
    // One capture spans the whole test. The counts stay exact because each message names its
    // sprite.
    testsupport::LogCapture log;
    // No sprite table at all: the tutorial fighter keeps its id and place, and one line says why.
    fight()->makeGuideFightData();
    ASSERT_NE(fight()->getMySelf(), nullptr);
    EXPECT_EQ(fight()->getMySelf()->getFightSprite()->spiriteid, 1001);
    EXPECT_EQ(fight()->getMySelf()->getFightSprite()->skillCDs.size(), 0u);
    EXPECT_EQ(log.count("sprite 1001 is not in the sprite table"), 1);

    loadTables();
    // Sprite 1002's skills are missing from the skill table: no cool-downs for them.
    GameFightManager::removeSelf();
    // The call goes to the matching manager, but the fighter it builds ends up in the battle
    // manager, which was emptied above so that the tutorial's fighter cannot be mistaken for it.
    presence()->makeGotoBattle(1002);
    ASSERT_NE(fight()->getMySelf(), nullptr);
    const QuorGameObjFightSprite* sprite = fight()->getMySelf()->getFightSprite();
    // These numbers belong to the local battle and not to the table: sprite 1001 gets 200 in the
    // next test as well, although its row says 900.
    EXPECT_EQ(sprite->blood, 200);
    EXPECT_EQ(sprite->bullet, 5);
    EXPECT_EQ(sprite->ptx, 640);
    // The skill ids come from the sprite's own row, so both entries exist even without skill
    // records.
    ASSERT_EQ(sprite->skillCDs.size(), 2u);
    EXPECT_EQ(sprite->skillCDs[0]->skillid, 201);

    // The battle manager is not removed this time, so the new battle must replace the old one. An
    // unknown sprite keeps the id asked for but has no skill ids to list.
    presence()->makeGotoBattle(5555);
    EXPECT_EQ(fight()->getMySelf()->getFightSprite()->spiriteid, 5555);
    EXPECT_EQ(fight()->getMySelf()->getFightSprite()->skillCDs.size(), 0u);
    EXPECT_EQ(log.count("sprite 5555 is not in the sprite table"), 1);
}

TEST_F(BattleRequestsTest, LocalGoToBattleStartsASoloBattleAndTellsTheListeners)
{
    loadTables();
    // A fixed server time makes the end of the battle predictable.
    hub->setServerTime(1700000000);
    presence()->modelId = 41;
    int listened = 0;
    struct Receiver {
        int* count;
        // Listeners get the same message type that the server uses. It leaves out the fog and map
        // fields, and the checks below show what the battle makes of that: fog on and map -1.
        bool on(const qv::rsp_goto_battle& msg)
        {
            EXPECT_EQ(msg.members_size(), 1);
            EXPECT_FALSE(msg.has_flog());
            EXPECT_FALSE(msg.has_mapid());
            ++*count;
            return true;
        }
    } receiver{&listened};
    presence()->appendGotoBattleDelegate(MakeDelegate(&receiver, &Receiver::on));
    presence()->makeGotoBattle(1001);
    EXPECT_EQ(listened, 1);
    // The mode stored above is cleared, so the local battle does not run under the earlier choice
    // of 41.
    EXPECT_EQ(presence()->modelId, 0);
    // The battle ends 30 seconds after the server time. The two extra seconds allow for the clock
    // moving on while the test runs.
    EXPECT_GE(fight()->endTime, 1700000030);
    EXPECT_LE(fight()->endTime, 1700000032);
    QuorGameObjFightUser* me = fight()->getMySelf();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->nickname, "Rook");
    EXPECT_EQ(me->teammate, 0);
    const QuorGameObjFightSprite* sprite = me->getFightSprite();
    EXPECT_EQ(sprite->maxblood, 200);
    EXPECT_EQ(sprite->pty, 360);
    ASSERT_EQ(sprite->skillCDs.size(), 2u);
    EXPECT_EQ(sprite->skillCDs[1]->skillid, 102);
    // The skill table gives 1020 for this skill, but a local battle starts with it ready, unlike
    // the tutorial.
    EXPECT_EQ(sprite->skillCDs[1]->cd, 0);
    EXPECT_TRUE(fight()->fog);
    EXPECT_EQ(fight()->mapId, -1);
    // The whole battle is made on the client, so the server must not hear of it.
    EXPECT_TRUE(pendingRequests().empty());
}

}  // namespace
