/*
 * Feeds room, match and cancel replies straight to the presence manager and compares the state it
 * keeps with what its callbacks see while they run. The order differs by reply: the room and
 * match-found callbacks run once the state is updated, the cancel callback before the ids are
 * cleared. A callback stays set until it is replaced or cleared, and it may itself clear the
 * delegate or destroy the manager during the call.
 */
#include "data/GamePresenceManager.h"

#include "msg_presentgame.pb.h"

#include <gtest/gtest.h>

#include "Classes/data/BattleRelayFixture.h"

namespace {

using GamePresenceManagerTest = BattleRelayFixture;

TEST_F(GamePresenceManagerTest, RoomNoticeRebuildsTheSeatsOnePerSeatId)
{
    CallRecorder room;
    int seatsSeen = 0;
    // Counts the seats from inside the callback, so the 2 expected later proves that the list was
    // complete before the listener ran.
    room.then = [&](void*) { seatsSeen = presence()->getTeamChoseInfoCount(); };
    presence()->setChoseRoomDelegate(room.make());
    // The notice below sets no team id, so this 6 has to survive it.
    presence()->teamId = 6;

    qv::rsp_chose_room msg;
    msg.set_userid(kUserId);
    msg.set_modelid(51);
    msg.set_roomid(12);
    msg.set_remaintime(20);
    // A null name or a zero sprite leaves the field unset. That matters for a repeated seat, where
    // an unset field keeps the earlier value.
    auto seat = [&](int seatId, int userId, const char* name, int sprite) {
        qv::obj_teamchose_info* info = msg.add_info();
        info->set_seatid(seatId);
        info->set_userid(userId);
        if (name) info->set_name(name);
        if (sprite) info->set_spiriteid(sprite);
    };
    seat(1, kUserId, "Seven", 1001);
    seat(2, 8, "Eight", 0);
    // A third entry but only a second seat id: it is merged into seat 1 at index 0, and the list
    // ends with two seats.
    seat(1, 9, nullptr, 0);
    presence()->onRspChoseRoom(msg);

    EXPECT_EQ(seatsSeen, 2);
    EXPECT_EQ(presence()->modelId, 51);
    EXPECT_EQ(presence()->roomId, 12);
    EXPECT_EQ(presence()->teamId, 6);
    EXPECT_EQ(presence()->remainTime, 20);
    ASSERT_EQ(presence()->getTeamChoseInfoCount(), 2);
    // The later entry of seat 1 takes the user id; what it lacks stays from the earlier one.
    QuorGameObjTeamChoseInfo* first = presence()->getTeamChoseInfoByIndex(0);
    EXPECT_EQ(first->userid, 9);
    EXPECT_EQ(first->name, "Seven");
    EXPECT_EQ(first->spriteid, 1001);
    // This player held seat 1 until the later entry gave it to user 9, so the old id finds no seat
    // any more.
    EXPECT_EQ(presence()->getTeamChoseInfoByUserId(kUserId), nullptr);
    EXPECT_EQ(presence()->getTeamChoseInfoByUserId(8)->spriteid, 0);
    EXPECT_EQ(presence()->getTeamChoseInfoByIndex(2), nullptr);

    // Choices update the seats of known players; one for a stranger changes nothing but still arrives.
    CallRecorder chose, info;
    presence()->setChoseSpriteDelegate(chose.make());
    presence()->setChoseInfoDelegate(info.make());
    qv::rsp_chose_spirite pick;
    pick.set_result(true);
    pick.set_choseuserid(8);
    pick.set_spiriteid(1004);
    presence()->onRspChoseSprite(pick);
    pick.set_choseuserid(77);
    pick.set_spiriteid(1005);
    presence()->onRspChoseSprite(pick);
    EXPECT_EQ(chose.args.size(), 2u);
    // The stranger's pick of 1005 came last and must not have landed on a seated player.
    EXPECT_EQ(presence()->getTeamChoseInfoByUserId(8)->spriteid, 1004);

    qv::rsp_chose_info all;
    all.set_userid(kUserId);
    qv::obj_chose_info* entry = all.add_info();
    entry->set_choseuserid(9);
    entry->set_spiriteid(1002);
    entry = all.add_info();
    entry->set_choseuserid(77);
    entry->set_spiriteid(1003);
    presence()->onRspChoseInfo(all);
    EXPECT_EQ(info.args.size(), 1u);
    EXPECT_EQ(presence()->getTeamChoseInfoByUserId(9)->spriteid, 1002);
    // Player 8 is not named in this batch and keeps the earlier pick: a batch changes the seats it
    // names and resets no others.
    EXPECT_EQ(presence()->getTeamChoseInfoByUserId(8)->spriteid, 1004);

    // The next room notice starts from no seats.
    msg.clear_info();
    presence()->onRspChoseRoom(msg);
    EXPECT_EQ(presence()->getTeamChoseInfoCount(), 0);
}

TEST_F(GamePresenceManagerTest, CancelClearsTheIdsOnlyOnSuccessAndAfterTheCallback)
{
    struct Case {
        int result;
        bool cleared;
    };
    // Only 0 means success. A positive and a negative code are both tried as refusals, so neither
    // a sign check nor reading the number as true or false would pass.
    for (const Case& c : {Case{1, false}, Case{-1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.result);
        presence()->modelId = 41;
        presence()->roomId = 3;
        presence()->teamId = 2;
        CallRecorder cancel;
        int modeSeen = 0;
        // Seeing 41 here even when the result is 0 shows that the ids are cleared after the
        // callback, so a listener can still read which mode was cancelled.
        cancel.then = [&](void*) { modeSeen = presence()->modelId; };
        // Each pass replaces the callback of the pass before, whose recorder has already gone out
        // of scope; no reply arrives in between.
        presence()->setCancelMatchGameDelegate(cancel.make());
        qv::rsp_cancel_match msg;
        msg.set_result(c.result);
        presence()->onRsqCancelMatch(msg);
        EXPECT_EQ(cancel.args.size(), 1u);
        EXPECT_EQ(modeSeen, 41);
        EXPECT_EQ(presence()->modelId, c.cleared ? 0 : 41);
        EXPECT_EQ(presence()->roomId, c.cleared ? 0 : 3);
        EXPECT_EQ(presence()->teamId, c.cleared ? 0 : 2);
    }
}

TEST_F(GamePresenceManagerTest, CallbackMayClearItselfOrDestroyTheManager)
{
    CallRecorder cancel;
    // Destroys the manager while its own handler is still on the stack. With result 0 the clearing
    // of the ids would come next, so the handler must not touch a member after this callback.
    cancel.then = [](void*) { GamePresenceManager::removeSelf(); };
    presence()->setCancelMatchGameDelegate(cancel.make());
    qv::rsp_cancel_match msg;
    msg.set_result(0);
    presence()->onRsqCancelMatch(msg);
    EXPECT_EQ(cancel.args.size(), 1u);
    EXPECT_FALSE(GamePresenceManager::hasInstance());

    CallRecorder room;
    // Clears the delegate during its own call. The first notice must still finish, and the second
    // finds nothing to call, hence one recorded call for two notices.
    room.then = [](void*) { GamePresenceManager::getInstance()->setChoseRoomDelegate(nullptr); };
    presence()->setChoseRoomDelegate(room.make());
    qv::rsp_chose_room notice;
    notice.set_userid(kUserId);
    notice.set_modelid(41);
    notice.set_roomid(1);
    notice.set_remaintime(10);
    presence()->onRspChoseRoom(notice);
    presence()->onRspChoseRoom(notice);
    EXPECT_EQ(room.args.size(), 1u);
}

TEST_F(GamePresenceManagerTest, MatchFoundSwitchesToTheBattleServer)
{
    CallRecorder found;
    int targetSeen = 0;
    // Read inside the callback to show that the target server is already switched when the
    // listener runs.
    found.then = [&](void*) { targetSeen = user()->targetServerId; };
    presence()->setNotiryMatchSuccDelegate(found.make());
    qv::rsp_notiry_match_success msg;
    msg.set_userid(kUserId);
    msg.set_modelid(51);
    msg.set_roomid(14);
    msg.set_teamid(3);
    msg.set_serverid(9412);
    presence()->onRspNotiryMatchSucc(msg);

    EXPECT_EQ(targetSeen, 9412);
    EXPECT_EQ(presence()->modelId, 51);
    EXPECT_EQ(presence()->roomId, 14);
    EXPECT_EQ(presence()->teamId, 3);
    // The game server id is held both in the profile and in the player record, and the two have to
    // move together. The hall server id is left as it was.
    EXPECT_EQ(user()->getGameUserdata()->gameserverid, 9412);
    EXPECT_EQ(user()->gameServerId, 9412);
    EXPECT_EQ(user()->hallServerId, 9300);

    // Without a profile the player record still follows.
    GameManager::destroyInstance();
    // The profile went with the destroyed hub, so the handler has to pass over that part and still
    // set both server ids in the record.
    presence()->onRspNotiryMatchSucc(msg);
    EXPECT_EQ(user()->targetServerId, 9412);
    EXPECT_EQ(user()->gameServerId, 9412);
}

TEST_F(GamePresenceManagerTest, PassThroughRepliesReachTheirCallbacks)
{
    CallRecorder match, out;
    presence()->setMatchGameDelegate(match.make());
    presence()->setPresenceOutDelegate(out.make());
    qv::rsp_match_game reply;
    reply.set_result(true);
    qv::rsp_presenceout_game left;
    left.set_userid(kUserId);
    left.set_result(true);
    presence()->onRspMatchGame(reply);
    presence()->onRspPresenceOutGame(left);
    ASSERT_EQ(match.args.size(), 1u);
    // Both replies are handed on by address, so each listener gets the object that was passed in.
    EXPECT_EQ(match.args[0], &reply);
    ASSERT_EQ(out.args.size(), 1u);
    EXPECT_EQ(out.args[0], &left);
    // A replaced callback is gone; the new one hears the next reply.
    CallRecorder later;
    presence()->setMatchGameDelegate(later.make());
    presence()->onRspMatchGame(reply);
    EXPECT_EQ(match.args.size(), 1u);
    EXPECT_EQ(later.args.size(), 1u);
}

}  // namespace
