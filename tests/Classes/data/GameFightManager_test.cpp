/*
 * Feeds battle messages into GameFightManager and checks the state it builds, the callbacks it
 * makes and the order of the two. A battle start enters through presence(), which has the fight
 * manager build the battle before its own listeners run; the later pushes go to the fight manager
 * directly. Scene, rank, result and fog pushes change the stored records first and then call the
 * delegate set for them, while the pass-through pushes only hand on their message. Scene and rank
 * records are merged by key, so fields that a message leaves out keep their value, whereas a
 * result replaces the one before.
 */
#include "data/GameFightManager.h"

#include "msg_fight.pb.h"
#include "msg_presentgame.pb.h"

#include <gtest/gtest.h>

#include "Classes/data/BattleRelayFixture.h"
#include "data/GameHallManager.h"
#include "msg_quorhall.pb.h"
#include "support/LogCapture.h"

namespace {

using GameFightManagerTest = BattleRelayFixture;

TEST_F(GameFightManagerTest, BattleStartKeepsOnlyRealMembersAndItsSettings)
{
    qv::rsp_goto_battle msg;
    // Mode 41, room 3 and team 2 travel packed in this one value and must come apart again in both
    // presence() and fight().
    msg.set_info(GameComm::makeFightInfo(41, 3, 2));
    msg.set_endtime(1700000180);
    msg.set_synchtime(1234);
    msg.set_flog(0);
    msg.set_mapid(5);
    // Of the six entries added here, two members remain: the own player, listed twice, and user 9.
    // An opt of 2 or a user id of zero or less keeps an entry out.
    qv::obj_fightuser* own = addMember(msg, kUserId, 0);
    own->set_nickname("Seven");
    own->set_teamid(2);
    own->mutable_objspirite()->set_blood(90);
    own->mutable_objspirite()->add_objskill()->set_skillid(11);
    addMember(msg, 8, 2);   // left already
    addMember(msg, 0, 0);   // no player
    addMember(msg, -3, 0);  // no player
    qv::obj_fightuser* other = addMember(msg, 9, 1);
    other->set_score(40);
    // A second entry of the own player merges into the first.
    qv::obj_fightuser* again = addMember(msg, kUserId, 0);
    again->mutable_objspirite()->set_speed(12);
    again->mutable_objspirite()->add_objskill()->set_skillid(11);

    fight()->clearData();
    // clearData leaves teamId alone, so it is zeroed by hand; the 2 expected below can then only
    // come from the message.
    fight()->teamId = 0;
    presence()->onRspGotoBattle(msg);

    EXPECT_EQ(presence()->modelId, 41);
    EXPECT_EQ(presence()->roomId, 3);
    EXPECT_EQ(presence()->teamId, 2);
    EXPECT_EQ(fight()->modelId, 41);
    EXPECT_EQ(fight()->roomId, 3);
    EXPECT_EQ(fight()->teamId, 2);
    EXPECT_EQ(fight()->endTime, 1700000180);
    EXPECT_EQ(fight()->battleTime, 1234);
    EXPECT_FALSE(fight()->fog);
    EXPECT_EQ(fight()->mapId, 5);
    ASSERT_EQ(fight()->getMemberCount(), 2);
    EXPECT_EQ(fight()->getMemberByIndex(0)->userid, kUserId);
    EXPECT_EQ(fight()->getMemberByIndex(1)->userid, 9);
    EXPECT_EQ(fight()->getMemberByUserId(8), nullptr);
    EXPECT_EQ(fight()->getMemberByUserId(0), nullptr);
    QuorGameObjFightUser* me = fight()->getMySelf();
    ASSERT_NE(me, nullptr);
    EXPECT_EQ(me->nickname, "Seven");
    EXPECT_EQ(me->opt, 0);
    // Blood comes from the first own entry and speed from the second, so the merge overwrites only
    // what an entry carries. Skill 11 is in both and still gets a single cooldown record.
    EXPECT_EQ(me->getFightSprite()->blood, 90);
    EXPECT_EQ(me->getFightSprite()->speed, 12);
    EXPECT_EQ(me->getFightSprite()->skillCDs.size(), 1u);
    // opt is not taken at the start.
    EXPECT_EQ(fight()->getMemberByUserId(9)->opt, 0);
    EXPECT_EQ(fight()->getMemberByUserId(9)->score, 40);

    // A start without fog or map falls back to fog on and no map, the old battle gone.
    qv::rsp_goto_battle plain;
    plain.set_info(GameComm::makeFightInfo(51, 4, 0));
    plain.set_endtime(1);
    plain.set_synchtime(0);
    addMember(plain, 9, 0);
    presence()->onRspGotoBattle(plain);
    EXPECT_TRUE(fight()->fog);
    EXPECT_EQ(fight()->mapId, -1);
    ASSERT_EQ(fight()->getMemberCount(), 1);
    // The second start does not list the own player, so getMySelf gives null; callers have to
    // allow for that.
    EXPECT_EQ(fight()->getMySelf(), nullptr);
}

TEST_F(GameFightManagerTest, GoToBattleListenersMayRemoveThemselvesWhileCalled)
{
    // Each recorder keeps the arguments it was called with and runs its "then" inside the call,
    // which lets a test look at or change state in the middle of a notification.
    CallRecorder first, second, third;
    GameDelegateFor<const qv::rsp_goto_battle&>* firstDelegate = first.make();
    GameDelegateFor<const qv::rsp_goto_battle&>* secondDelegate = second.make();
    // Each sees the battle state already built.
    int modeSeen = 0;
    // The first two listeners take themselves off while the list is being walked. If the removal
    // simply moved the rest up, the second would slide into the first one's place and be passed
    // over.
    first.then = [&](void*) {
        modeSeen = fight()->modelId;
        presence()->removeGotoBattlDelegate(firstDelegate);
    };
    second.then = [&](void*) { presence()->removeGotoBattlDelegate(secondDelegate); };
    presence()->appendGotoBattleDelegate(firstDelegate);
    presence()->appendGotoBattleDelegate(secondDelegate);
    presence()->appendGotoBattleDelegate(third.make());

    qv::rsp_goto_battle msg;
    msg.set_info(GameComm::makeFightInfo(61, 1, 1));
    msg.set_endtime(0);
    msg.set_synchtime(0);
    presence()->onRspGotoBattle(msg);
    // Only the third listener is left for this call, hence one, one and two calls in the checks
    // below.
    presence()->onRspGotoBattle(msg);

    EXPECT_EQ(modeSeen, 61);
    EXPECT_EQ(first.args.size(), 1u);
    EXPECT_EQ(second.args.size(), 1u);
    EXPECT_EQ(third.args.size(), 2u);
    // The listeners get the address of the message itself, not of a copy.
    EXPECT_EQ(third.args[0], &msg);
}

TEST_F(GameFightManagerTest, SceneUpdateMergesThenDropsLeaversAfterTheCallback)
{
    qv::rsp_goto_battle start;
    start.set_info(GameComm::makeFightInfo(41, 1, 0));
    start.set_endtime(100);
    start.set_synchtime(0);
    addMember(start, kUserId, 0);
    addMember(start, 8, 0);
    fight()->initData(start);

    qv::rsp_fight_scene scene;
    scene.set_info(start.info());
    scene.set_endtime(200);
    scene.set_synchtime(5000);
    qv::obj_fightuser* me = scene.add_members();
    me->set_userid(kUserId);
    me->set_opt(1);
    qv::obj_fight_spirite* sprite = me->mutable_objspirite();
    sprite->set_spiriteid(1001);
    sprite->set_blood(33);
    qv::obj_dot_info* dot = sprite->add_dots();
    dot->set_dotid(4);
    dot->set_opt(1);
    dot->set_endtime(7000);
    // A dot sent with nothing but its id is still stored, and its opt reads 0.
    sprite->add_dots()->set_dotid(5);
    me->add_scorespans()->set_span(3);
    me->mutable_scorespans(0)->set_value(10);
    me->mutable_killinfo()->set_killcount(2);
    me->mutable_killinfo()->set_bekillcount(1);
    qv::obj_fightuser* leaver = scene.add_members();
    leaver->set_userid(8);
    // An opt of 2 marks a member who leaves. The record is still merged and stays until the scene
    // callback has returned, so the callback can look it up.
    leaver->set_opt(2);
    leaver->mutable_objspirite()->set_spiriteid(1002);
    qv::obj_fightuser* newcomer = scene.add_members();
    newcomer->set_userid(12);
    newcomer->set_opt(0);
    newcomer->mutable_objspirite()->set_spiriteid(1003);

    CallRecorder callback;
    bool leaverSeen = false;
    // Looks the leaver up from inside the callback; after onRspFightScene has returned, the same
    // lookup must give null.
    callback.then = [&](void*) { leaverSeen = fight()->getMemberByUserId(8) != nullptr; };
    fight()->setFightSceneDelegate(callback.make());
    fight()->onRspFightScene(scene);

    ASSERT_EQ(callback.args.size(), 1u);
    EXPECT_EQ(callback.args[0], &scene);
    EXPECT_TRUE(leaverSeen);
    EXPECT_EQ(fight()->getMemberByUserId(8), nullptr);
    ASSERT_EQ(fight()->getMemberCount(), 2);
    // User 8 held position 1 until it was dropped, and the newcomer, user 12, has moved up into
    // it. Positions do not last across pushes, while user ids do.
    EXPECT_EQ(fight()->getMemberByIndex(1)->userid, 12);
    EXPECT_EQ(fight()->endTime, 200);
    EXPECT_EQ(fight()->battleTime, 5000);
    // This pointer is read again after the next push, which works only because a known member's
    // record is updated in place and not replaced.
    QuorGameObjFightUser* record = fight()->getMySelf();
    EXPECT_EQ(record->opt, 1);
    EXPECT_EQ(record->getFightSprite()->blood, 33);
    ASSERT_EQ(record->getFightSprite()->dots.size(), 2u);
    EXPECT_EQ(record->getFightSprite()->dots[0]->dotid, 4);
    EXPECT_EQ(record->getFightSprite()->dots[0]->opt, 1);
    EXPECT_EQ(record->getFightSprite()->dots[0]->endtime, 7000);
    EXPECT_EQ(record->getFightSprite()->dots[1]->opt, 0);
    ASSERT_NE(record->killInfo, nullptr);
    EXPECT_EQ(record->killInfo->killcount, 2);

    // A second push: the span's value is replaced, a new span appended, kills updated in place; no
    // sprite state in it leaves the sprite as it was.
    qv::rsp_fight_scene next;
    next.set_info(start.info());
    // No synchtime is set in this push, so the battle clock must stay at 5000 and not fall back to
    // 0.
    next.set_endtime(200);
    qv::obj_fightuser* again = next.add_members();
    again->set_userid(kUserId);
    again->set_opt(0);
    again->mutable_objspirite()->set_spiriteid(1001);
    // Clearing the field makes it count as absent again, so this push has no sprite state and the
    // blood of 33 must survive.
    again->clear_objspirite();
    again->add_scorespans()->set_span(3);
    again->mutable_scorespans(0)->set_value(25);
    again->add_scorespans()->set_span(4);
    again->mutable_scorespans(1)->set_value(1);
    again->mutable_killinfo()->set_killcount(3);
    again->mutable_killinfo()->set_bekillcount(1);
    fight()->onRspFightScene(next);
    // Spans are matched by their number: span 3 goes from 10 to 25 without a second record, and
    // span 4 is added behind it.
    ASSERT_EQ(record->scoreSpans.size(), 2u);
    EXPECT_EQ(record->getScoreSpan(3)->value, 25);
    EXPECT_EQ(record->getScoreSpan(4)->value, 1);
    EXPECT_EQ(record->killInfo->killcount, 3);
    EXPECT_EQ(record->getFightSprite()->blood, 33);
    EXPECT_EQ(fight()->battleTime, 5000);

    // Removing an unknown member changes nothing.
    qv::rsp_fight_scene gone;
    gone.set_info(start.info());
    gone.set_endtime(200);
    // User 99 never joined. Its removal must neither fail nor leave a new record behind.
    gone.add_members()->set_userid(99);
    gone.mutable_members(0)->set_opt(2);
    gone.mutable_members(0)->mutable_objspirite()->set_spiriteid(1);
    fight()->onRspFightScene(gone);
    EXPECT_EQ(fight()->getMemberCount(), 2);
}

TEST_F(GameFightManagerTest, AScenePushBeyondTheSeatsIsCutWithOneLogLine)
{
    qv::rsp_goto_battle start;
    start.set_info(GameComm::makeFightInfo(41, 1, 0));
    addMember(start, kUserId, 0);
    fight()->initData(start);
    // Sends the own player first, then users 50001, 50002 and so on, and returns what was logged
    // during that one push. The capture is made anew for each call, so lines from different pushes
    // do not mix.
    auto push = [&](int fighters) {
        qv::rsp_fight_scene scene;
        for (int i = 0; i < fighters; ++i) {
            qv::obj_fightuser* member = scene.add_members();
            member->set_userid(i == 0 ? kUserId : 50000 + i);
            member->set_opt(1);
        }
        testsupport::LogCapture log;
        fight()->onRspFightScene(scene);
        return log.lines();
    };

    // No modes known yet: the stated cap.
    std::vector<std::string> lines = push(1000);
    EXPECT_EQ(fight()->getMemberCount(), GameFightManager::kDefaultSeats);
    ASSERT_EQ(lines.size(), 1u);
    // 1000 fighters less the 936 left out gives the 64 seats that are filled, the own player among
    // them. All the fighters cut share one log line, however many they are.
    EXPECT_NE(lines[0].find("936 fighters of a scene push left out"), std::string::npos) << lines[0];

    // With the hall's modes, the largest of them; fighters already in the battle stay and are updated.
    fight()->clearData();
    fight()->initData(start);
    qv::rsp_hall hall;
    qv::obj_modelinfo* group = hall.add_model();
    group->set_modeltype(1);
    // Adds modes 48 and 50 with 8 and 10 players; the larger figure becomes the seat count.
    for (int seats : {8, 10}) {
        qv::obj_model* mode = group->add_obj();
        mode->set_modelid(40 + seats);
        mode->set_maxplayer(seats);
    }
    GameHallManager::getInstance()->onRspHall(hall);
    EXPECT_EQ(fight()->seatCount(), 10);
    EXPECT_EQ(push(5).size(), 0u);
    EXPECT_EQ(fight()->getMemberCount(), 5);
    // The own player and 50001 to 50004 are seated already. 50005 to 50009 take the five free
    // seats, and 50010 is the first one turned away.
    EXPECT_EQ(push(1000).size(), 1u);
    EXPECT_EQ(fight()->getMemberCount(), 10);
    ASSERT_NE(fight()->getMemberByUserId(50004), nullptr) << "an earlier fighter keeps its seat";
    EXPECT_EQ(fight()->getMemberByUserId(50010), nullptr);
}

TEST_F(GameFightManagerTest, SceneCallbackMayDestroyTheManager)
{
    qv::rsp_fight_scene scene;
    scene.set_info(0);
    scene.set_endtime(0);
    scene.add_members()->set_userid(8);
    // A leaver in the push gives the manager work to do after the callback, which is just when the
    // manager no longer exists. That step has to notice this and stop.
    scene.mutable_members(0)->set_opt(2);
    scene.mutable_members(0)->mutable_objspirite()->set_spiriteid(1);
    CallRecorder callback;
    callback.then = [](void*) { GameFightManager::removeSelf(); };
    fight()->setFightSceneDelegate(callback.make());
    fight()->onRspFightScene(scene);
    EXPECT_EQ(callback.args.size(), 1u);
    EXPECT_FALSE(GameFightManager::hasInstance());
}

TEST_F(GameFightManagerTest, RanksAreKeyedByIndexAndType)
{
    qv::rsp_fight_rank msg;
    msg.set_userid(kUserId);
    // A user id of 0 or a negative type leaves the field unset, so one helper can build both full
    // and partial entries.
    auto add = [&](int index, const char* name, int score, int userId, int type) {
        qv::obj_fight_rank* rank = msg.add_ranks();
        rank->set_rankindex(index);
        rank->set_name(name);
        rank->set_score(score);
        if (userId) rank->set_userid(userId);
        if (type >= 0) rank->set_type(type);
    };
    add(1, "Seven", 10, kUserId, 1);
    add(1, "Red", 30, 0, 2);
    // Sent without a type, this entry is stored under type 0, where the second message finds it
    // and updates it.
    add(2, "Eight", 5, 8, -1);
    CallRecorder callback;
    int countSeen = 0;
    callback.then = [&](void*) { countSeen = fight()->getRankCount(); };
    fight()->setFightRankDelegate(callback.make());
    fight()->onRspFightRank(msg);
    EXPECT_EQ(countSeen, 3);

    // The second message does not name index 1 of type 1, and that record stays with its score of
    // 10: ranks are merged, and the list is not rebuilt.
    msg.clear_ranks();
    add(1, "Red team", 35, 0, 2);
    add(2, "Eight", 6, 0, 0);
    fight()->onRspFightRank(msg);

    ASSERT_EQ(fight()->getRankCount(), 3);
    EXPECT_EQ(fight()->getRankByRankIndex(1, 1)->score, 10);
    EXPECT_EQ(fight()->getRankByRankIndex(1, 2)->name, "Red team");
    EXPECT_EQ(fight()->getRankByRankIndex(1, 2)->score, 35);
    // An absent user id keeps the one stored.
    EXPECT_EQ(fight()->getRankByRankIndex(2, 0)->userid, 8);
    EXPECT_EQ(fight()->getRankByRankIndex(2, 0)->score, 6);
    EXPECT_EQ(fight()->getRankByUserId(kUserId)->rankindex, 1);
    // Three records fill positions 0 to 2, so 3 is the first position past the end.
    EXPECT_EQ(fight()->getRankByIndex(3), nullptr);
    EXPECT_EQ(fight()->getRankByIndex(-1), nullptr);
}

TEST_F(GameFightManagerTest, ResultGradesTheProfileOutsideTheNoGradeModes)
{
    struct Case {
        int mode;
        bool noGrade;
    };
    // 41 and 61 are the modes here that grade; for the other six a result must leave the profile
    // untouched.
    for (const Case& c : {Case{41, false}, Case{61, false}, Case{71, true}, Case{81, true}, Case{91, true},
                          Case{101, true}, Case{111, true}, Case{121, true}}) {
        SCOPED_TRACE(c.mode);
        QuorGameObjUser* profile = user()->getGameUserdata();
        // The previous case may have changed the profile, so grading and star are set back for
        // each mode.
        profile->grading = 4;
        profile->star = 2;
        fight()->modelId = c.mode;
        EXPECT_EQ(fight()->isNoGradeMode(), c.noGrade);

        qv::rsp_fight_result msg;
        msg.set_userid(kUserId);
        msg.set_rank(2);
        msg.set_perstar(2);
        msg.set_curstar(3);
        msg.set_pergrading(4);
        msg.set_curgrading(5);
        qv::obj_fight_award* award = msg.add_awards();
        award->set_articlesid(800001);
        award->set_count(50);
        qv::obj_fight_rlt_rankinfo* other = msg.add_rankinfos();
        other->set_rankindex(1);
        other->set_userid(8);
        other->set_name("Eight");
        qv::obj_fight_rlt_rankinfo* mine = msg.add_rankinfos();
        mine->set_rankindex(2);
        mine->set_userid(kUserId);
        mine->set_killcount(4);
        // Leftovers of an earlier result. The message sets neither field, so they must end up as 0
        // and empty and not show up in the new result.
        fight()->firstGold = 9;
        fight()->overTip = "old";
        CallRecorder callback;
        int rankSeen = 0;
        callback.then = [&](void*) { rankSeen = fight()->rank; };
        fight()->setFightResultDelegate(callback.make());
        fight()->onRspFightResult(msg);

        EXPECT_EQ(rankSeen, 2);
        EXPECT_EQ(fight()->curgrading, 5);
        EXPECT_EQ(fight()->firstGold, 0);
        EXPECT_EQ(fight()->overTip, "");
        // The fight manager takes curgrading 5 in every mode, but only a grading mode copies it to
        // the profile along with the 3 stars; otherwise the profile keeps 4 and 2.
        EXPECT_EQ(profile->grading, c.noGrade ? 4 : 5);
        EXPECT_EQ(profile->star, c.noGrade ? 2 : 3);
        // Still one award and two ranks after several rounds of the loop, so a new result replaces
        // these lists and does not add to them.
        ASSERT_EQ(fight()->getAwardCount(), 1);
        EXPECT_EQ(fight()->getAwardByIndex(0)->count, 50);
        ASSERT_EQ(fight()->getResultRankCount(), 2);
        EXPECT_EQ(fight()->getResultRankByRankIndex(1)->name, "Eight");
        EXPECT_EQ(fight()->getResultRankByMySelf()->killcount, 4);
        // The own entry came without a name, and it stays empty; nothing is filled in from
        // elsewhere.
        EXPECT_EQ(fight()->getResultRankByMySelf()->name, "");
        EXPECT_EQ(fight()->getResultRankByIndex(2), nullptr);
    }
}

TEST_F(GameFightManagerTest, ResultWithoutAProfileStillReachesTheCallback)
{
    // Takes the profile away and puts back only the user id, which getResultRankByMySelf needs.
    // Mode 41 is a grading mode, so the result does reach the step that would write to a profile.
    GameManager::destroyInstance();
    user()->setUserId(kUserId);
    fight()->modelId = 41;
    CallRecorder callback;
    fight()->setFightResultDelegate(callback.make());
    // Makes a result without any server message. It still runs through the result callback and
    // contains an entry for the own player, with a grading of 1.
    fight()->makeFightResult();
    EXPECT_EQ(callback.args.size(), 1u);
    EXPECT_EQ(fight()->getResultRankByMySelf()->grading, 1);
}

TEST_F(GameFightManagerTest, FogPushHandsTheManagerToItsCallback)
{
    CallRecorder callback;
    bool fogSeen = true;
    // This callback receives the manager and not the message, so the cast must name
    // GameFightManager. fogSeen starts as true, so false can only come from the changed state.
    callback.then = [&](void* arg) { fogSeen = static_cast<GameFightManager*>(arg)->fog; };
    fight()->setChangeFlogDelegate(callback.make());
    qv::rsp_change_flog msg;
    msg.set_userid(kUserId);
    msg.set_flog(0);
    fight()->onRspChangeFlog(msg);
    ASSERT_EQ(callback.args.size(), 1u);
    EXPECT_EQ(callback.args[0], fight());
    EXPECT_FALSE(fogSeen);
    // Any value but 0 means fog on, so 3 works as well as 1.
    msg.set_flog(3);
    fight()->onRspChangeFlog(msg);
    EXPECT_TRUE(fight()->fog);
}

TEST_F(GameFightManagerTest, ClockAdvancesByWholeMilliseconds)
{
    fight()->battleTime = 1000;
    // update takes seconds and the clock counts milliseconds: 0.016 adds 16, 0.0005 is half a
    // millisecond and adds nothing here, and 0.25 adds 250, which gives 1266.
    fight()->update(0.016f);
    EXPECT_EQ(fight()->battleTime, 1016);
    fight()->update(0.0005f);
    EXPECT_EQ(fight()->battleTime, 1016);
    fight()->update(0.25f);
    EXPECT_EQ(fight()->battleTime, 1266);
}

TEST_F(GameFightManagerTest, ClearingKeepsTeamAndLastDirection)
{
    fight()->teamId = 3;
    fight()->lastDirection = 90;
    fight()->tutorialBattle = true;
    fight()->fog = false;
    fight()->mapId = 7;
    fight()->modelId = 41;
    fight()->clearData();
    // The team and the last direction outlive a clear, so code that needs them fresh must set them
    // itself. The other fields go back to their defaults, with -1 standing for no map.
    EXPECT_EQ(fight()->teamId, 3);
    EXPECT_EQ(fight()->lastDirection, 90);
    EXPECT_FALSE(fight()->tutorialBattle);
    EXPECT_TRUE(fight()->fog);
    EXPECT_EQ(fight()->mapId, -1);
    EXPECT_EQ(fight()->modelId, 0);
}

TEST_F(GameFightManagerTest, TeamGameFollowsTheHallsModes)
{
    // Whether a mode is a team mode comes from the hall's list, so that list must be loaded before
    // the first question.
    loadModes();
    struct Case {
        int mode;
        bool team;
    };
    for (const Case& c : {Case{41, false}, Case{51, true}, Case{61, true}, Case{71, false}, Case{0, false}}) {
        SCOPED_TRACE(c.mode);
        fight()->modelId = c.mode;
        // presence() and fight() each keep a modelId of their own, so both are set before their
        // answers are compared with the table.
        presence()->modelId = c.mode;
        EXPECT_EQ(fight()->isTeamGame(), c.team);
        EXPECT_EQ(presence()->isTeamMode(), c.team);
    }
}

TEST_F(GameFightManagerTest, PassThroughPushesReachTheirCallbacksUnchanged)
{
    CallRecorder move, skill, moveSkill, revise, trigger, reconnect, direction, stop, tip;
    fight()->setNotifyMoveDelegate(move.make());
    fight()->setNotifySkillDelegate(skill.make());
    fight()->setNotifyMoveSkillDelegate(moveSkill.make());
    fight()->setReviseTimeDelegate(revise.make());
    fight()->setNotifyTriggerEffectDelegate(trigger.make());
    fight()->setReconnectDelegate(reconnect.make());
    fight()->setChangeSkillDirectionDelegate(direction.make());
    fight()->setStopMoveSkillDelegate(stop.make());
    fight()->setFightTipDelegate(tip.make());
    qv::rsp_notify_move m;
    qv::rsp_notify_skill s;
    qv::rsp_norify_moveskill ms;
    qv::rsp_revise_time r;
    qv::rsp_notify_trigger_effect t;
    qv::rsp_re_connect rc;
    qv::rsp_change_skill_direction d;
    qv::rsp_stop_moveskill st;
    qv::rsp_fight_tip ft;
    fight()->onRspNotifyMove(m);
    fight()->onRspNotifySkill(s);
    fight()->onRspNotifyMoveSkill(ms);
    fight()->onRspReviseTime(r);
    fight()->onRspNotifyTriggerEffect(t);
    fight()->onRspReConnect(rc);
    fight()->onRspChangeSkillDirection(d);
    fight()->onRspStopMoveSkill(st);
    fight()->onRspFightTip(ft);
    const std::vector<std::pair<CallRecorder*, void*>> expected = {{&move, &m},      {&skill, &s},   {&moveSkill, &ms},
                                                                   {&revise, &r},    {&trigger, &t}, {&reconnect, &rc},
                                                                   {&direction, &d}, {&stop, &st},   {&tip, &ft}};
    // Comparing addresses shows that each delegate gets the very message passed in, and one call
    // apiece shows that no push sets off another's callback.
    for (const auto& [recorder, message] : expected) {
        ASSERT_EQ(recorder->args.size(), 1u);
        EXPECT_EQ(recorder->args[0], message);
    }

    // The recorder still holds the call from the first half and has to be emptied, or the count at
    // the end would be 2.
    trigger.args.clear();
    // The fields are checked inside the callback, because the message is made by
    // makeNotifyTriggerEffect and the test does not rely on it after the call.
    trigger.then = [](void* arg) {
        const auto* msg = static_cast<const qv::rsp_notify_trigger_effect*>(arg);
        ASSERT_EQ(msg->effects_size(), 1);
        EXPECT_EQ(msg->effects(0).fromeuserid(), 7);
        EXPECT_EQ(msg->effects(0).skillid(), 101);
        EXPECT_EQ(msg->effects(0).effectid(), 5);
        EXPECT_EQ(msg->effects(0).action(), 2);
        EXPECT_EQ(msg->effects(0).direction(), 90);
        // The position is cut to whole numbers, not rounded: 300.7 becomes 300 and 950.2 becomes
        // 950 before the two are packed together.
        EXPECT_EQ(msg->effects(0).pt(), GameComm::makeFightPt(300, 950));
    };
    // The arguments are user, skill, effect, action, direction and position. The first five are
    // plain numbers that the compiler cannot tell apart, so the different values here would show a
    // swap.
    fight()->makeNotifyTriggerEffect(7, 101, 5, 2, 90, engine::Vec2(300.7f, 950.2f));
    EXPECT_EQ(trigger.args.size(), 1u);
}

}  // namespace
