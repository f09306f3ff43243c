/*
 * Calls the request and reply methods of the hall manager directly: a request hands over a
 * callback, a reply updates the kept state and then runs that callback, which a Calls recorder
 * notes. The effects are spread over the manager, the shared user record and the hub's handler
 * table, so the tests look at all three. A callback stays held from one reply to the next until a
 * null request callback or dropCallbacksOf takes it away.
 */
#include "data/GameHallManager.h"

#include "core/GameDelegate.h"
#include "core/GameManager.h"
#include "data/GameCommMgr.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"

#include <gtest/gtest.h>

#include "Classes/data/LoginFixture.h"

#include "msg_commtip.pb.h"
#include "msg_quorhall.pb.h"
#include "obj_modelinfo.pb.h"
#include "obj_user.pb.h"

#include <string>
#include <vector>

namespace {

// Message names the hall manager has to hold from its creation until removeSelf. The hub outlives
// the manager in one of the tests that read this list and dies before it in the other.
const char* const kHallHandlers[] = {"qv.rsp_presence_hall", "qv.rsp_hall",       "qv.rsp_account_relogin",
                                     "qv.rsp_appserverdown", "qv.rsp_gameserver", "qv.obj_user"};

qv::obj_model* addModel(qv::obj_modelinfo* group, int id)
{
    qv::obj_model* model = group->add_obj();
    model->set_modelid(id);
    return model;
}

// Flattens the pairs to strings such as "a=a1", so that count, order and content can be compared
// in one check.
std::vector<std::string> confTexts(const GameHallManager* hall)
{
    std::vector<std::string> out;
    for (const QuorGameObjConf& conf : hall->getConfs()) out.push_back(conf.name + "=" + conf.value);
    return out;
}

// The alias after this class gives the common-tip test a suite name of its own: gtest names a
// suite by the word passed to TEST_F, while the fixture type stays the same.
class GameHallManagerTest : public LoginTest {};
using GameCommMgrTest = GameHallManagerTest;

}  // namespace

TEST_F(GameHallManagerTest, PresenceHallKeepsWhatASuccessfulReplyBringsAndAlwaysReachesTheCallback)
{
    GameHallManager* hall = GameHallManager::getInstance();
    Calls calls;
    // The request returns 0, yet its callback is held: the three replies fed in below reach it
    // without a second request.
    EXPECT_EQ(hall->onReqPresenceHall(qv::req_presence_hall::ACT_HALL_IN, calls.make()), 0);

    qv::rsp_presence_hall entered;
    entered.set_result(true);
    entered.set_tip("Season two has begun");
    entered.mutable_user()->set_userid(10001);
    entered.mutable_user()->set_nickname("Guest");
    entered.mutable_user()->set_gameserverid(9305);
    qv::obj_game_info* game = entered.mutable_game();
    game->set_appid(9400);
    game->set_modelid(51);
    game->set_roomid(3);
    game->set_teamid(2);
    for (const char* name : {"a", "b"}) {
        qv::obj_conf* conf = entered.add_conf();
        conf->set_name(name);
        conf->set_value(std::string(name) + "1");
    }
    entered.set_announcement("Maintenance at noon");
    EXPECT_TRUE(hall->onRspPresenceHall(entered));

    // The user part of the reply lands in the shared user record, while the battle, the pairs and
    // the announcement stay with the hall manager.
    ASSERT_NE(user->getGameUserdata(), nullptr);
    EXPECT_EQ(user->getGameUserdata()->nickname, "Guest");
    EXPECT_EQ(user->gameServerId, 9305);
    ASSERT_NE(hall->getGameInfo(), nullptr);
    EXPECT_EQ(hall->getGameInfo()->appid, 9400);
    EXPECT_EQ(hall->getGameInfo()->modelid, 51);
    EXPECT_EQ(hall->getGameInfo()->roomid, 3);
    EXPECT_EQ(hall->getGameInfo()->teamid, 2);
    EXPECT_EQ(confTexts(hall), (std::vector<std::string>{"a=a1", "b=b1"}));
    EXPECT_EQ(hall->getAnnouncement(), "Maintenance at noon");
    EXPECT_EQ(toasts(), std::vector<std::string>{"Season two has begun"});
    ASSERT_EQ(calls.args.size(), 1u);
    // The recorded argument is the address of the reply passed in, so the listener sees that very
    // object and not a copy.
    EXPECT_EQ(calls.args[0], &entered);

    // A refusal keeps everything, still shows its tip and still reaches the held callback.
    qv::rsp_presence_hall refused;
    refused.set_result(false);
    refused.set_tip("Server busy");
    refused.mutable_user()->set_userid(10001);
    refused.mutable_user()->set_nickname("Ignored");
    hall->onRspPresenceHall(refused);
    // The refusal carried a nickname too. Finding the old one here shows that the user part of a
    // reply counts only when its result is true.
    EXPECT_EQ(user->getGameUserdata()->nickname, "Guest");
    ASSERT_NE(hall->getGameInfo(), nullptr);
    EXPECT_EQ(confTexts(hall).size(), 2u);
    EXPECT_EQ(hall->getAnnouncement(), "Maintenance at noon");
    EXPECT_EQ(toasts(), (std::vector<std::string>{"Season two has begun", "Server busy"}));
    EXPECT_EQ(calls.args.size(), 2u);

    // A later success without a battle clears the one kept, and the pairs and announcement with it.
    qv::rsp_presence_hall again;
    again.set_result(true);
    hall->onRspPresenceHall(again);
    EXPECT_EQ(hall->getGameInfo(), nullptr);
    EXPECT_TRUE(hall->getConfs().empty());
    EXPECT_EQ(hall->getAnnouncement(), "");
    EXPECT_EQ(calls.args.size(), 3u);

    // Leaving the hall with no callback clears the held one.
    hall->onReqPresenceHall(qv::req_presence_hall::ACT_HALL_OUT, nullptr);
    // Feeding the same successful reply again shows that the null replaced the held callback: had
    // it been ignored, the count would rise to 4.
    hall->onRspPresenceHall(again);
    EXPECT_EQ(calls.args.size(), 3u);
}

TEST_F(GameHallManagerTest, EveryHallReplyRebuildsTheModeGroups)
{
    GameHallManager* hall = GameHallManager::getInstance();
    Calls calls;
    hall->onReqHall(calls.make());

    qv::rsp_hall reply;
    qv::obj_modelinfo* solo = reply.add_model();
    solo->set_modeltype(1);
    qv::obj_model* first = addModel(solo, 41);
    first->set_name("Solo");
    first->set_teammember(1);
    // Sent as false here and left out of the second row for mode 41, so the merged mode must keep
    // false. Falling back to the default on a merge would turn the fog on again.
    first->set_hasfog(false);
    // Mode 51 sends nothing but its id and seq, which makes it the row that shows the defaults:
    // empty name, status 0 and fog on.
    addModel(solo, 51)->set_seq(2);
    addModel(solo, 41)->set_teammember(3);  // the same mode again: merged, later fields win
    qv::obj_modelinfo* teams = reply.add_model();
    teams->set_modeltype(2);
    // The same id in another group must not rename the mode of the first group, and a lookup by id
    // has to give the first group's entry.
    addModel(teams, 41)->set_name("In the later group");
    addModel(teams, 61)->set_gradeid(5);
    EXPECT_TRUE(hall->onRspHall(reply));

    ASSERT_EQ(hall->getModelInfos().size(), 2);
    const QuorGameObjModelInfo* group = hall->getModelInfos().at(0);
    EXPECT_EQ(group->modeltype, 1);
    // Three rows were sent for this group, with ids 41, 51 and 41, and they make two modes. The
    // merged one keeps the place of its first row, so 41 stays at index 0.
    ASSERT_EQ(group->models.size(), 2);
    const QuorGameObjModel* merged = group->models.at(0);
    EXPECT_EQ(merged->modelid, 41);
    EXPECT_EQ(merged->name, "Solo");
    EXPECT_EQ(merged->teammember, 3);
    EXPECT_FALSE(merged->hasfog);
    const QuorGameObjModel* plain = group->models.at(1);
    EXPECT_EQ(plain->seq, 2);
    EXPECT_EQ(plain->name, "");
    EXPECT_EQ(plain->status, 0);
    EXPECT_TRUE(plain->hasfog) << "fog unless the server says otherwise";
    EXPECT_EQ(hall->getModelById(41), merged) << "the earlier group wins";
    ASSERT_NE(hall->getModelById(61), nullptr);
    EXPECT_EQ(hall->getModelById(61)->gradeid, 5);
    EXPECT_EQ(hall->getModelById(99), nullptr);
    EXPECT_EQ(calls.args.size(), 1u);

    qv::rsp_hall fewer;
    // One group with mode 71 replaces both earlier groups. Merging happens inside a reply, not
    // between replies, so the pointers read from the first reply are not used past this point.
    addModel(fewer.add_model(), 71);
    hall->onRspHall(fewer);
    EXPECT_EQ(hall->getModelInfos().size(), 1);
    EXPECT_EQ(hall->getModelById(41), nullptr);
    EXPECT_NE(hall->getModelById(71), nullptr);
    EXPECT_EQ(calls.args.size(), 2u);
}

TEST_F(GameHallManagerTest, PushedProfilesReachTheRecordThenEveryListener)
{
    GameHallManager* hall = GameHallManager::getInstance();
    std::vector<std::string> heard;
    Calls first, second;
    // Reads the gold while the callback runs, so the text "first:250" proves that the record was
    // updated before the listeners were told.
    first.then = [&](void*) { heard.push_back("first:" + std::to_string(user->getGameUserdata()->gold)); };
    second.then = [&](void*) { heard.push_back("second"); };
    // Kept in a variable because removal goes by the delegate's pointer; the second listener is
    // never removed, so it is passed on directly.
    GameDelegateFor<const qv::obj_user&>* firstListener = first.make();
    hall->appendObjUserDelegate(firstListener);
    hall->appendObjUserDelegate(second.make());

    qv::obj_user push;
    push.set_userid(10001);
    push.set_gold(250);
    EXPECT_TRUE(hall->onRspObjUser(push));
    EXPECT_EQ(heard, (std::vector<std::string>{"first:250", "second"}));

    hall->removeObjUserDelegate(firstListener);
    push.set_gold(300);
    hall->onRspObjUser(push);
    // The second push adds a single entry, from the listener that remained, while the record below
    // still moves on to 300.
    EXPECT_EQ(heard, (std::vector<std::string>{"first:250", "second", "second"}));
    EXPECT_EQ(user->getGameUserdata()->gold, 300);

    // The game-server reply brings the profile too.
    Calls server;
    hall->onReqGameServer(server.make());
    qv::rsp_gameserver reply;
    reply.set_result(true);
    reply.mutable_user()->set_userid(10001);
    reply.mutable_user()->set_gold(400);
    hall->onRspGameServer(reply);
    EXPECT_EQ(user->getGameUserdata()->gold, 400);
    EXPECT_EQ(server.args.size(), 1u);
    EXPECT_EQ(heard.size(), 3u) << "profile listeners hear pushes only";
}

TEST_F(GameHallManagerTest, HallHandlersStayRegisteredUntilTheManagerGoes)
{
    GameHallManager* hall = GameHallManager::getInstance();
    for (const char* name : kHallHandlers) EXPECT_TRUE(hall->holdsHandler(name)) << name;
    EXPECT_EQ(hall->onReqOffline(), 0) << "no connection";
    GameHallManager::removeSelf();
    // The hub is still alive here. Its removal call returns false for a name it no longer holds,
    // so each false shows that the manager took its own handler out as it went.
    for (const char* name : kHallHandlers) EXPECT_FALSE(hub->removeAndDestroyMsgHandler(name)) << name;
}

TEST_F(GameHallManagerTest, AManagerOutlivingTheHubGoesWithoutMakingANewOne)
{
    GameHallManager* hall = GameHallManager::getInstance();
    ASSERT_TRUE(hall->holdsHandler(kHallHandlers[0]));
    GameManager::destroyInstance();  // its registrations go with it
    GameHallManager::removeSelf();
    // The clean-up in removeSelf must not reach for the hub through a getter that creates it.
    // peekInstance creates nothing, so it can tell whether a new hub appeared.
    EXPECT_EQ(GameManager::peekInstance(), nullptr);
}

TEST_F(GameCommMgrTest, CommonTipsShowOnlyWhenThereIsText)
{
    GameCommMgr* comm = GameCommMgr::getInstance();
    EXPECT_TRUE(comm->holdsHandler("qv.rsp_commtip"));
    qv::rsp_commtip tip;
    tip.set_tip("Double gold this weekend");
    EXPECT_TRUE(comm->onRspCommTip(tip));
    // An empty tip makes the handler return false and adds no toast, so the list below still holds
    // just the first text.
    tip.set_tip("");
    EXPECT_FALSE(comm->onRspCommTip(tip));
    EXPECT_EQ(toasts(), std::vector<std::string>{"Double gold this weekend"});
}

TEST_F(GameHallManagerTest, AScreenTakesBackItsCallbacksAsItGoes)
{
    GameHallManager* hall = GameHallManager::getInstance();
    // The recorders stand for two screens. One holds two callbacks on different requests, the
    // other holds one.
    Calls leaving, staying;
    hall->onReqPresenceHall(qv::req_presence_hall::ACT_HALL_IN, leaving.make());
    hall->onReqHall(leaving.make());
    hall->onReqGameServer(staying.make());
    // Matching goes by target object, so this one call drops both the presence and the hall
    // callback. A screen destroyed while a reply is awaited would otherwise be called through a
    // dangling pointer.
    hall->dropCallbacksOf(&leaving);

    qv::rsp_presence_hall presence;
    presence.set_result(true);
    hall->onRspPresenceHall(presence);
    qv::rsp_hall modes;
    hall->onRspHall(modes);
    qv::rsp_gameserver server;
    // This callback belongs to the other screen and must still run, which shows that the drop did
    // not simply clear all three.
    server.set_result(true);
    hall->onRspGameServer(server);
    EXPECT_TRUE(leaving.args.empty());
    EXPECT_EQ(staying.args.size(), 1u);
}
