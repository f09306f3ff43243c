/*
 * Checks how the friend manager merges list replies and operation pushes into its records, and in
 * which order it tells listeners and removes entries. list() asks first and then answers, because
 * the list handler exists just for one reply; opt() builds pushes, whose handler stands as long as
 * the manager. Handling a push goes in steps: merge the record, call the listeners, then remove
 * the entry or reset its lastOpt. Nearby players take a path of their own and leave the records
 * alone.
 */
#include "data/PlayerFriendManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_friend.pb.h"

using namespace playertest;

namespace {

class PlayerFriendManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        friends();  // its handlers exist from here on
    }
    void TearDown() override
    {
        PlayerFriendManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    PlayerFriendManager* friends() { return PlayerFriendManager::getInstance(); }

    void list(std::initializer_list<std::pair<int, int>> entries)  // {userid, relation}; relation -1: absent
    {
        // The request installs the handler for the list reply; a reply sent without it would go
        // unheard.
        friends()->onReqMyFriend();
        // Takes the request off the connection, so that a later expectRequest() does not read it.
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_EQ(nextRequest().typeName, "qv.req_my_friend");
        qv::rsp_my_friend reply;
        reply.set_userid(kOwnUserId);
        for (const auto& e : entries) {
            qv::obj_friend* f = reply.add_friends();
            f->set_userid(e.first);
            if (e.second >= 0) f->set_relation(e.second);
        }
        deliver(reply);
    }
    // Leaves the friend's other fields unset, so a test adds just those it wants merged.
    qv::rsp_opt_friend opt(int op, int userid, const char* tip = nullptr)
    {
        qv::rsp_opt_friend rsp;
        rsp.mutable_result()->set_result(0);
        if (tip) rsp.mutable_result()->set_tip(tip);
        rsp.set_opt(op);
        rsp.mutable_friend_()->set_userid(userid);
        return rsp;
    }
};

}  // namespace

TEST_F(PlayerFriendManagerTest, OperationsTwoAndFourRemoveTheEntryAfterTheListenersSawIt)
{
    const struct {
        int opt;
        bool known;  // the player was in the list before
        bool stays;
    } cases[] = {
        {0, false, true}, {1, true, true}, {2, true, false},  {3, true, true},
        {4, true, false}, {5, true, true}, {2, false, false},
    };
    // Operations 2 and 4 end with the entry gone. In the last case player 8 is not in the list,
    // yet operation 2 first makes a record that the listener can find and then removes it.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "opt " << c.opt << (c.known ? " known" : " new"));
        PlayerFriendManager::removeSelf();
        list({{7, 2}});
        const int uid = c.known ? 7 : 8;
        Recorder listener;
        // None of the cases uses 99, so it shows that the listener found no record or did not run.
        int seenOpt = 99;
        listener.then = [&](void*) {
            const QuorGameObjFriend* f = friends()->getFriendByUid(uid);
            seenOpt = f ? f->lastOpt : 99;
        };
        friends()->appendFriendDelegate(listener.make());
        deliver(opt(c.opt, uid));
        EXPECT_EQ(listener.calls(), 1);
        EXPECT_EQ(seenOpt, c.opt) << "the listener sees the record with its operation";
        const QuorGameObjFriend* after = friends()->getFriendByUid(uid);
        EXPECT_EQ(after != nullptr, c.stays);
        if (after) {
            // The operation stays on the record while the listeners run and goes back to -1
            // afterwards.
            EXPECT_EQ(after->lastOpt, -1);
        }
    }
}

TEST_F(PlayerFriendManagerTest, ARefusalTipShowsAndWithoutAFriendNoListenerRuns)
{
    Recorder listener;
    friends()->appendFriendDelegate(listener.make());
    // The message names no friend, so there is nothing to file or announce, but its tip still
    // becomes a toast.
    qv::rsp_opt_friend rsp;
    rsp.mutable_result()->set_result(1);
    rsp.mutable_result()->set_tip("no such player");
    rsp.set_opt(0);
    deliver(rsp);
    EXPECT_EQ(listener.calls(), 0);
    EXPECT_EQ(friends()->getFriendCount(true, true), 0);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"no such player"}));
}

TEST_F(PlayerFriendManagerTest, ListMergesAndCountsByRelation)
{
    list({{1, 2}, {2, 1}, {3, 0}, {4, -1}});
    EXPECT_TRUE(friends()->listArrived);
    const struct {
        bool with0, with1;
        int count;
    } counts[] = {{false, false, 1}, {false, true, 2}, {true, false, 3}, {true, true, 4}};
    // Relation 2 always counts, here once. Allowing relation 1 adds one, and allowing 0 adds two,
    // because player 4, whose relation is absent, counts as 0: 1, 2, 3 and 4.
    for (const auto& c : counts) EXPECT_EQ(friends()->getFriendCount(c.with0, c.with1), c.count);

    // A new record keeps sendgold true until an entry says otherwise.
    EXPECT_TRUE(friends()->getFriendByUid(1)->sendgold);
    EXPECT_FALSE(friends()->getFriendByUid(1)->online);

    // A pushed update merges only what it carries; online friends count.
    qv::rsp_opt_friend push = opt(3, 1);
    push.mutable_friend_()->set_online(1);
    push.mutable_friend_()->set_sendgold(0);
    push.mutable_friend_()->set_nick("Ann");
    deliver(push);
    const QuorGameObjFriend* ann = friends()->getFriendByUid(1);
    EXPECT_EQ(ann->relation, 2);
    EXPECT_EQ(ann->nick, "Ann");
    EXPECT_FALSE(ann->sendgold);
    EXPECT_EQ(friends()->getOnlineRealFriendCount(), 1);

    // The list handler was one-shot; a second request merges without removing anything.
    list({{5, 2}});
    EXPECT_EQ(friends()->getFriendCount(true, true), 5);
    EXPECT_EQ(friends()->getFriendByIndex(4)->userid, 5);
    EXPECT_EQ(friends()->getFriendByIndex(5), nullptr);
    EXPECT_EQ(friends()->getFriendByIndex(-1), nullptr);
}

TEST_F(PlayerFriendManagerTest, RequestsAndNearbyPlayersGoStraightToTheListeners)
{
    friends()->onReqOptFriend(31, 2);
    const auto req = expectRequest<qv::req_opt_friend>();
    EXPECT_EQ(req.touserid(), 31);
    EXPECT_EQ(req.opt(), 2);
    friends()->onReqNearPlayer();
    EXPECT_EQ(expectRequest<qv::req_near_player>().userid(), kOwnUserId);

    Recorder near;
    int firstPlayer = 0;
    // The argument is the received message itself and not a friend record, so the cast must name
    // the message type.
    near.then = [&](void* m) { firstPlayer = static_cast<qv::rsp_near_player*>(m)->players(0).userid(); };
    friends()->appendNearPlayerDelegate(near.make());
    qv::rsp_near_player players;
    players.set_userid(kOwnUserId);
    players.add_players()->set_userid(12);
    deliver(players);
    ASSERT_EQ(near.calls(), 1);
    EXPECT_EQ(firstPlayer, 12) << "the message is valid during the call only";
    // Nearby players are passed on without being filed as friends.
    EXPECT_EQ(friends()->getFriendCount(true, true), 0);
}

TEST_F(PlayerFriendManagerTest, AListenerMayEndTheManagerWhileItIsCalled)
{
    list({{7, 2}});
    Recorder leaving, after;
    // Ends the manager from inside its own handling of the push. What would follow, the next
    // listener and the removal of player 7 for operation 2, must not touch the deleted manager or
    // its list.
    leaving.then = [](void*) { PlayerFriendManager::removeSelf(); };
    friends()->appendFriendDelegate(leaving.make());
    friends()->appendFriendDelegate(after.make());
    deliver(opt(2, 7));
    EXPECT_EQ(leaving.calls(), 1);
    EXPECT_EQ(after.calls(), 0) << "the list went with its manager";
    EXPECT_FALSE(PlayerFriendManager::hasInstance());
    // The handler was unregistered while it was running, so the hub has to bear that as well.
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_opt_friend"));
}
