// Matching and the battle against the loopback peer: a logged-in player in the hall matches, is found
// on a battle server, enters the room, picks a sprite and starts the battle; the battle's pushes reach
// their callbacks. The peer checks every frame.
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "data/GameFightManager.h"
#include "data/GameHallManager.h"
#include "data/GamePresenceManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"
#include "net/GameSocketNotifyParam.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/data/LoginFixture.h"
#include "support/StepFrames.h"
#include "tests/peer/Peer.h"

#include "msg_fight.pb.h"
#include "msg_presentgame.pb.h"
#include "msg_quorhall.pb.h"

using qvpeer::Role;

namespace {

// A battle slot's setter as one callable over a call recorder, whatever type the slot passes.
template <class Param>
std::function<void(coretest::CallRecorder*)> slotSetter(void (GameFightManager::*set)(GameDelegateFor<Param>*))
{
    // Param is deduced from the setter, so make() builds the delegate type that the slot takes. A
    // null recorder passes a null callback, which empties the slot. The manager is looked up when
    // the setter runs, not when it is built.
    return [set](coretest::CallRecorder* calls) {
        GameDelegateFor<Param>* callback = nullptr;
        if (calls) callback = calls->make();
        (GameFightManager::getInstance()->*set)(callback);
    };
}

// Each test here starts logged in and inside the hall, since SetUp() ends with enterHall(). The
// peer outlives the client in TearDown().
class MatchLoopbackTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        std::string error;
        ASSERT_TRUE(peer.start(&error)) << error;
        testsupport::keepTimeWith(testClock, peer);
        // The ASSERTs inside leave only enterHall() itself, so it stands last in SetUp();
        // googletest then skips the test body after a fatal failure.
        enterHall();
    }
    void TearDown() override
    {
        if (HasFailure()) {
            for (const std::string& line : peer.logLines()) std::fprintf(stderr, "%s\n", line.c_str());
        }
        // The two managers created by these tests are removed before the base destroys the hub.
        GamePresenceManager::removeSelf();
        GameFightManager::removeSelf();
        LoginTest::TearDown();
        peer.stop();
    }

    bool stepUntil(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        // Passes no frame length, so the frames have stepFramesUntil()'s own default; nothing in
        // these tests counts frame time.
        return testsupport::stepFramesUntil(done, timeoutMs);
    }

    // Registers, logs in, connects to the game port the login reply names and enters the hall with
    // its game modes, as the hall-entry loader does.
    void enterHall()
    {
        Calls connects, registered, loggedIn, presence, hall;
        bool connected = false;
        connects.then = [&](void* p) {
            // Each event overwrites the flag, so it tells whether the latest event was a success.
            connected = static_cast<GameSocketNotifyParam*>(p)->event == GAME_CONNECT_SUCCESS;
        };
        ASSERT_TRUE(
            hub->connectLoginServer("127.0.0.1", peer.port(Role::Login), MakeDelegate(&connects, &Calls::onCall)));
        ASSERT_TRUE(stepUntil([&] { return connected; }));
        ASSERT_EQ(user->regNewUser(registered.make()), 1);
        ASSERT_TRUE(stepUntil([&] { return !registered.args.empty(); }));
        user->setLastAccountType(ACCOUNT_PASSWORD);
        // The null name and password make login() use the guest account that the registration just
        // stored, so the order of these two steps is fixed.
        ASSERT_EQ(user->login(loggedIn.make(), nullptr, nullptr, 1, 1), 1);
        ASSERT_TRUE(stepUntil([&] { return !loggedIn.args.empty(); }));
        // Reset before the second connect; left true by the login connection, it would end the
        // next wait before the game port had answered.
        connected = false;
        ASSERT_TRUE(
            hub->connectGameServer("127.0.0.1", peer.port(Role::Game), MakeDelegate(&connects, &Calls::onCall)));
        ASSERT_TRUE(stepUntil([&] { return connected; }));
        GameHallManager* hallManager = GameHallManager::getInstance();
        ASSERT_EQ(hallManager->onReqPresenceHall(qv::req_presence_hall::ACT_HALL_IN, presence.make()), 1);
        ASSERT_TRUE(stepUntil([&] { return !presence.args.empty(); }));
        ASSERT_EQ(hallManager->onReqHall(hall.make()), 1);
        ASSERT_TRUE(stepUntil([&] { return !hall.args.empty(); }));
        // The tests read getGameUserdata() without a null check and compare with user 10001, so
        // both are settled here.
        ASSERT_NE(user->getGameUserdata(), nullptr);
        ASSERT_EQ(user->getUserId(), 10001);
    }

    // The last request of `typeName` the peer read, parsed.
    template <class Message> Message lastRequest()
    {
        // The message knows its own full name, such as qv.req_match_game, so the template argument
        // alone selects the requests. With none recorded, the test is marked as failed and the
        // caller gets an empty message.
        Message msg;
        const std::vector<qvpeer::FrameRecord> seen = peer.requests(msg.GetTypeName());
        EXPECT_FALSE(seen.empty()) << msg.GetTypeName();
        if (!seen.empty()) {
            EXPECT_TRUE(msg.ParseFromString(seen.back().payload));
        }
        return msg;
    }
    int lastTarget(const std::string& typeName)
    {
        const std::vector<qvpeer::FrameRecord> seen = peer.requests(typeName);
        // The target is read from the frame header, not the payload; -1 stands for a request that
        // was never seen.
        return seen.empty() ? -1 : seen.back().header.targetServerId;
    }

    static GamePresenceManager* presence() { return GamePresenceManager::getInstance(); }
    static GameFightManager* fight() { return GameFightManager::getInstance(); }

    qvpeer::Peer peer;
};

TEST_F(MatchLoopbackTest, MatchEnterPickAndGoToBattle)
{
    Calls matched, found, room, picked, choices, battle;
    int targetAtFound = 0;
    // The target is noted inside the callback to prove that the user record had already moved to
    // the battle server when the listener ran, not merely some time later.
    found.then = [&](void*) { targetAtFound = user->targetServerId; };
    // The sprite-choice screen closes itself when the battle starts.
    GameDelegateFor<const qv::rsp_goto_battle&>* battleListener = battle.make();
    // The raw pointer is kept because removal needs the same delegate that was appended. The
    // removal happens inside the delegate's own call, so the manager has to cope with its list
    // changing while it notifies.
    battle.then = [&](void*) { presence()->removeGotoBattlDelegate(battleListener); };
    presence()->setMatchGameDelegate(matched.make());
    presence()->setNotiryMatchSuccDelegate(found.make());
    presence()->setChoseRoomDelegate(room.make());
    presence()->setChoseSpriteDelegate(picked.make());
    presence()->setChoseInfoDelegate(choices.make());
    presence()->appendGotoBattleDelegate(battleListener);

    // Zeroed first, so that the 41 and 51 found below must come from this match.
    presence()->modelId = presence()->roomId = presence()->teamId = 0;
    // A team of -1 stands for playing alone: teamId is 0 afterwards, and the request parsed at the
    // end carries teamid 0.
    ASSERT_EQ(presence()->onReqMatchGame(41, -1), 1);
    ASSERT_TRUE(stepUntil([&] { return !found.args.empty(); }));
    // The wait was for the found notice, yet the match reply has been heard by then, and once.
    EXPECT_EQ(matched.args.size(), 1u);
    // The match is on the battle server: the profile, the player record and every later frame follow.
    EXPECT_EQ(targetAtFound, 9412);
    // The user, the profile and the frame target have to agree on 9412; later requests are
    // addressed by it.
    EXPECT_EQ(user->targetServerId, 9412);
    EXPECT_EQ(user->gameServerId, 9412);
    EXPECT_EQ(user->getGameUserdata()->gameserverid, 9412);
    EXPECT_EQ(presence()->modelId, 41);
    EXPECT_EQ(presence()->roomId, 51);
    EXPECT_EQ(presence()->teamId, 0);
    EXPECT_FALSE(presence()->isTeamMode());

    ASSERT_EQ(presence()->onReqPresenceGame(qv::req_presence_game_ACTION_ACT_GAME_IN), 1);
    ASSERT_TRUE(stepUntil([&] { return !room.args.empty(); }));
    EXPECT_EQ(presence()->remainTime, 15);
    // An ASSERT, because the next lines dereference the entries without a null check.
    ASSERT_EQ(presence()->getTeamChoseInfoCount(), 2);
    EXPECT_EQ(presence()->getTeamChoseInfoByIndex(0)->userid, 10001);
    EXPECT_EQ(presence()->getTeamChoseInfoByUserId(20002)->spriteid, 1002);

    // A pick with false is provisional: the own entry changes to 1003, but the battle does not
    // start.
    ASSERT_EQ(presence()->onReqChoseSprite(1003, false), 1);
    ASSERT_TRUE(stepUntil([&] { return !picked.args.empty(); }));
    EXPECT_EQ(presence()->getTeamChoseInfoByUserId(10001)->spriteid, 1003);
    EXPECT_TRUE(battle.args.empty());

    // With true the pick is final. It replaces 1003 by 1001 and leads to the start of the battle.
    ASSERT_EQ(presence()->onReqChoseSprite(1001, true), 1);
    ASSERT_TRUE(stepUntil([&] { return !battle.args.empty(); }));
    // Heard once over both picks, counted after the battle has started.
    EXPECT_EQ(choices.args.size(), 1u);
    EXPECT_EQ(presence()->getTeamChoseInfoByUserId(10001)->spriteid, 1001);

    // The battle state the screens build on.
    EXPECT_EQ(fight()->modelId, 41);
    EXPECT_EQ(fight()->roomId, 51);
    EXPECT_EQ(fight()->teamId, 0);
    // The end time is in seconds: 180 s after 1700000000, where the fixture's clock starts.
    EXPECT_EQ(fight()->endTime, 1700000180);
    EXPECT_EQ(fight()->battleTime, 250);
    EXPECT_TRUE(fight()->fog);
    EXPECT_EQ(fight()->mapId, 101);
    ASSERT_EQ(fight()->getMemberCount(), 2);
    ASSERT_NE(fight()->getMySelf(), nullptr);
    EXPECT_EQ(fight()->getMySelf()->getFightSprite()->spiriteid, 1001);
    EXPECT_EQ(fight()->getMySelf()->getFightSprite()->skillCDs.size(), 1u);
    // An id that is not in the battle gives null instead of a new record.
    EXPECT_EQ(fight()->getMemberByUserId(30003), nullptr);

    // The listener that removed itself hears no second start.
    peer.push(Role::Game, "qv.rsp_goto_battle");
    Calls later;
    fight()->setFightTipDelegate(later.make());
    peer.push(Role::Game, "qv.rsp_fight_tip");
    // The tip serves as a marker. It was pushed after the second start on the same connection, so
    // once it is heard, that start has been handled and the count of 1 below is final.
    ASSERT_TRUE(stepUntil([&] { return !later.args.empty(); }));
    EXPECT_EQ(battle.args.size(), 1u);

    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
    // The match request still went to 9300, since it was sent before the switch; the requests
    // after it carry 9412.
    EXPECT_EQ(lastTarget("qv.req_match_game"), 9300);
    EXPECT_EQ(lastTarget("qv.req_presence_game"), 9412);
    EXPECT_EQ(lastTarget("qv.req_chose_spirite"), 9412);
    const auto match = lastRequest<qv::req_match_game>();
    EXPECT_EQ(match.userid(), 10001);
    EXPECT_EQ(match.modelid(), 41);
    // A match request carries the team field even when it is 0, unlike the cancel request in the
    // next test.
    EXPECT_TRUE(match.has_teamid());
    EXPECT_EQ(match.teamid(), 0);
    const auto enter = lastRequest<qv::req_presence_game>();
    EXPECT_EQ(enter.modelid(), 41);
    EXPECT_EQ(enter.roomid(), 51);
    EXPECT_EQ(enter.serverid(), 9412);
    EXPECT_EQ(enter.languageid(), hub->languageId);
    // Two picks were sent; the last one is the final pick, so sure is set and the sprite is 1001.
    const auto pick = lastRequest<qv::req_chose_spirite>();
    EXPECT_EQ(pick.spiriteid(), 1001);
    EXPECT_TRUE(pick.sure());
    EXPECT_EQ(pick.roomid(), 51);
}

TEST_F(MatchLoopbackTest, CancelSendsTheTeamOnlyWhenThereIsOne)
{
    Calls cancelled;
    presence()->setCancelMatchGameDelegate(cancelled.make());
    struct Case {
        int mode;
        int team;
    };
    // One round without a team and one with team 7, under different modes, so that the second
    // round cannot pass on values left by the first.
    for (const Case& c : {Case{41, 0}, Case{61, 7}}) {
        SCOPED_TRACE(c.team);
        // The first round's callback has to be forgotten, or the second wait would end at once.
        cancelled.args.clear();
        presence()->teamId = 0;
        ASSERT_EQ(presence()->onReqMatchGame(c.mode, c.team), 1);
        // No frame is stepped between the two requests. The cancel still carries the right mode,
        // so the manager keeps it when it sends the match request, not when the reply arrives.
        ASSERT_EQ(presence()->onReqCancelMatch(), 1);
        ASSERT_TRUE(stepUntil([&] { return !cancelled.args.empty(); }));
        const auto cancel = lastRequest<qv::req_cancel_match>();
        EXPECT_EQ(cancel.userid(), 10001);
        EXPECT_EQ(cancel.modelid(), c.mode);
        // The field is absent for team 0 and present for team 7.
        EXPECT_EQ(cancel.has_teamid(), c.team > 0);
        if (c.team > 0) {
            EXPECT_EQ(cancel.teamid(), c.team);
        }
        // A successful cancel forgets the match.
        EXPECT_EQ(presence()->modelId, 0);
        EXPECT_EQ(presence()->teamId, 0);
    }
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

TEST_F(MatchLoopbackTest, BattlePushesReachTheirCallbacksAfterTheirMerge)
{
    Calls started;
    presence()->appendGotoBattleDelegate(started.make());
    // Starting the battle by a push skips the matching and fills in the two members that the later
    // pushes update.
    peer.push(Role::Game, "qv.rsp_goto_battle");
    ASSERT_TRUE(stepUntil([&] { return !started.args.empty(); }));
    ASSERT_EQ(fight()->getMemberCount(), 2);

    struct Push {
        const char* type;
        // Hands the slot a recorder's callback, or clears it for null.
        std::function<void(Calls*)> set;
    };
    // The slots are filled one at a time, each just before its own push, so a message that reached
    // the wrong callback would leave the wait below unfinished.
    const Push pushes[] = {
        {"qv.rsp_notify_move", slotSetter(&GameFightManager::setNotifyMoveDelegate)},
        {"qv.rsp_notify_skill", slotSetter(&GameFightManager::setNotifySkillDelegate)},
        {"qv.rsp_norify_moveskill", slotSetter(&GameFightManager::setNotifyMoveSkillDelegate)},
        {"qv.rsp_fight_scene", slotSetter(&GameFightManager::setFightSceneDelegate)},
        {"qv.rsp_revise_time", slotSetter(&GameFightManager::setReviseTimeDelegate)},
        {"qv.rsp_notify_trigger_effect", slotSetter(&GameFightManager::setNotifyTriggerEffectDelegate)},
        {"qv.rsp_fight_result", slotSetter(&GameFightManager::setFightResultDelegate)},
        {"qv.rsp_fight_rank", slotSetter(&GameFightManager::setFightRankDelegate)},
        {"qv.rsp_re_connect", slotSetter(&GameFightManager::setReconnectDelegate)},
        {"qv.rsp_change_skill_direction", slotSetter(&GameFightManager::setChangeSkillDirectionDelegate)},
        {"qv.rsp_stop_moveskill", slotSetter(&GameFightManager::setStopMoveSkillDelegate)},
        {"qv.rsp_fight_tip", slotSetter(&GameFightManager::setFightTipDelegate)},
    };
    for (const Push& push : pushes) {
        SCOPED_TRACE(push.type);
        Calls heard;
        std::string typeHeard;
        // The cast holds because the callbacks in this table receive protobuf messages. The fog
        // push passes the manager instead, which is why it is tested apart.
        heard.then = [&](void* p) { typeHeard = static_cast<google::protobuf::MessageLite*>(p)->GetTypeName(); };
        push.set(&heard);
        ASSERT_TRUE(peer.push(Role::Game, push.type));
        ASSERT_TRUE(stepUntil([&] { return !heard.args.empty(); }));
        EXPECT_EQ(typeHeard, push.type);
        EXPECT_EQ(heard.args.size(), 1u);
        // The recorder is local to this round, so the slot is emptied before the recorder goes out
        // of scope.
        push.set(nullptr);
    }

    // What the merging pushes left in the records.
    QuorGameObjFightUser* rival = fight()->getMemberByUserId(20002);
    // The records are checked after the whole loop because several pushes write to them; the
    // pointer has to be valid for the lines that follow.
    ASSERT_NE(rival, nullptr);
    EXPECT_EQ(rival->opt, 1);
    EXPECT_EQ(rival->score, 12);
    EXPECT_EQ(rival->getFightSprite()->blood, 350);
    ASSERT_EQ(rival->getFightSprite()->dots.size(), 1u);
    EXPECT_EQ(rival->getFightSprite()->dots[0]->per, 20);
    EXPECT_EQ(rival->getScoreSpan(2)->value, 5);
    EXPECT_EQ(rival->killInfo->killcount, 1);
    // User 30003 still has no record after all the pushes.
    EXPECT_EQ(fight()->getMemberByUserId(30003), nullptr);
    EXPECT_EQ(fight()->battleTime, 900);
    // The end has moved ten seconds forward, from 1700000180 to 1700000170, and battleTime from
    // 250 to 900.
    EXPECT_EQ(fight()->endTime, 1700000170);
    EXPECT_EQ(fight()->rank, 1);
    EXPECT_EQ(fight()->firstGold, 50);
    EXPECT_EQ(fight()->overTip, "Well played");
    // The battle's outcome also reaches the player's hall profile, not just the fight manager.
    EXPECT_EQ(user->getGameUserdata()->grading, 5);
    EXPECT_EQ(user->getGameUserdata()->star, 3);
    EXPECT_EQ(fight()->getResultRankByMySelf()->killcount, 1);
    EXPECT_EQ(fight()->getRankCount(), 2);
    EXPECT_EQ(fight()->getRankByUserId(20002)->score, 12);

    // The fog push hands over the manager itself.
    Calls fogHeard;
    fight()->setChangeFlogDelegate(fogHeard.make());
    ASSERT_TRUE(peer.push(Role::Game, "qv.rsp_change_flog"));
    ASSERT_TRUE(stepUntil([&] { return !fogHeard.args.empty(); }));
    EXPECT_EQ(fogHeard.args[0], fight());
    // The battle starts with fog on, so false shows that the push was applied.
    EXPECT_FALSE(fight()->fog);

    // Intents go out on the battle connection; the peer answers none of them.
    EXPECT_EQ(fight()->onReqMove(0, 1, false), 1);
    EXPECT_EQ(fight()->onReqSkill(201, -90, 1, 100), 1);
    // Waiting for the skill is enough: the move was sent before it on the same connection and has
    // arrived too.
    ASSERT_TRUE(stepUntil([&] { return !peer.requests("qv.req_skill").empty(); }));
    // The direction goes out in degrees: the step (0, 1) becomes 90, and the skill's -90 becomes
    // 270, which is -90 + 360.
    EXPECT_EQ(lastRequest<qv::req_move>().direction(), 90);
    EXPECT_EQ(lastRequest<qv::req_skill>().direction(), 270);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
