/*
 * Checks world lines, private conversations, listeners and requests of the chat manager against a
 * real hub. Set-up creates the manager, which registers its push handlers; replies built here go
 * out through deliver(), and the results are read back from the manager's lists. The history
 * handler differs from the push handlers: it exists from onReqChatContent() until one reply has
 * come, so history() takes effect after a request. The manager and the hub are rebuilt around each
 * test, so no state passes between tests.
 */
#include "data/PlayerChatManager.h"

#include "Classes/data/PlayerHubFixture.h"

#include "msg_chat.pb.h"

using namespace playertest;

namespace {

class PlayerChatManagerTest : public PlayerHubTest {
protected:
    void SetUp() override
    {
        PlayerHubTest::SetUp();
        chat();  // its handlers exist from here on
    }
    void TearDown() override
    {
        // The manager goes before the hub, because removing it takes its handlers out of the hub.
        // A test may have removed it already, so the call has to work without an instance too.
        PlayerChatManager::removeSelf();
        PlayerHubTest::TearDown();
    }
    PlayerChatManager* chat() { return PlayerChatManager::getInstance(); }

    int now() const { return static_cast<int>(clock.wallSeconds()); }

    // The nick follows from the sender: from 900 gives "n900".
    static void addLine(qv::obj_world_msg* m, int from, const std::string& text, int time)
    {
        m->set_fromuid(from);
        m->set_msg(text);
        m->set_nick("n" + std::to_string(from));
        m->set_time(time);
    }
    void pushLine(int from, const std::string& text)
    {
        qv::rsp_world_chat push;
        addLine(push.mutable_msg(), from, text, now());
        deliver(push);
    }
    // Answers the pending history request with `count` ordinary lines, from 1 upwards.
    void history(int count, const std::function<void(qv::rsp_chat_content&)>& extra = nullptr)
    {
        qv::rsp_chat_content reply;
        reply.set_userid(kOwnUserId);
        for (int i = 1; i <= count; ++i) addLine(reply.add_msgs(), i, "line " + std::to_string(i), now());
        // Extra lines join the same reply after the ordinary ones, so with count 2 the first extra
        // is the third entry.
        if (extra) extra(reply);
        deliver(reply);
    }
};

}  // namespace

TEST_F(PlayerChatManagerTest, RequestsCarryTheOwnIdAndTheText)
{
    chat()->onReqChat(77, "hi there");
    // Reading takes the next request off the connection, so the checks must follow the order of
    // sending.
    const auto req = expectRequest<qv::req_chat>();
    EXPECT_EQ(req.obj().fromuid(), kOwnUserId);
    EXPECT_EQ(req.obj().touid(), 77);
    EXPECT_EQ(req.obj().msg(), "hi there");
    EXPECT_EQ(chat()->getAllMessageCount(), 0) << "a sent message is not filed locally";

    chat()->onReqWorldChat("to all");
    const auto world = expectRequest<qv::req_world_chat>();
    EXPECT_EQ(world.userid(), kOwnUserId);
    EXPECT_EQ(world.msg(), "to all");

    EXPECT_EQ(chat()->onReqChatContent(), 1);
    EXPECT_EQ(expectRequest<qv::req_chat_content>().userid(), kOwnUserId);
}

TEST_F(PlayerChatManagerTest, WorldLineCapAgainstAnUncutHistory)
{
    // Lines held before one push, and after it: pushes drop the oldest only beyond 100.
    const struct {
        int held;
        int after;
    } cases[] = {{0, 1}, {99, 100}, {100, 101}, {101, 101}, {150, 150}};
    // With 100 held the push is added and nothing goes, giving 101. With 101 held one line goes
    // for the one that comes, so 101 stays 101 and 150 stays 150: a long history does not shrink
    // to the cap through pushes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        // A fresh manager for each case, since lines left from the case before would count towards
        // held.
        PlayerChatManager::removeSelf();
        chat()->onReqChatContent();
        ASSERT_EQ(nextRequest().typeName, "qv.req_chat_content");
        // The history is not cut; it closes with one local line.
        if (c.held > 0) {
            // One fewer than held, because the local line takes the last place: held 100 needs 99
            // sent lines.
            history(c.held - 1);
            ASSERT_TRUE(chat()->historyArrived);
            ASSERT_EQ(chat()->getWorldMsgCount(), c.held);
        }
        // Copied as text, because the push may delete the record the pointer leads to.
        const std::string oldest = c.held > 0 ? chat()->getWorldMsgByIndex(0)->msg : "";
        // With held 0 the history request is still unanswered here, and the pushed line is filed
        // all the same.
        pushLine(900, "pushed");
        EXPECT_EQ(chat()->getWorldMsgCount(), c.after);
        EXPECT_EQ(chat()->getWorldMsgByIndex(c.after - 1)->msg, "pushed");
        if (c.held > 100) {
            EXPECT_NE(chat()->getWorldMsgByIndex(0)->msg, oldest);
        } else if (c.held > 0) {
            EXPECT_EQ(chat()->getWorldMsgByIndex(0)->msg, oldest);
        }
    }
}

TEST_F(PlayerChatManagerTest, HistoryDropsStaleInvitationsKeepsOldLinesAndEndsWithTheWelcomeLine)
{
    Recorder world;
    chat()->appendWorldDelegate(world.make());
    chat()->onReqChatContent();
    history(2, [&](qv::rsp_chat_content& reply) {
        // The limit of 300 seconds is inclusive and concerns lines with a room id: 301 seconds old
        // is dropped, 300 is kept. The plain line with time 1 stays although it is far older.
        addLine(reply.add_msgs(), 50, "<reseaon>roomid=5</reseaon>stale room", now() - 301);
        addLine(reply.add_msgs(), 51, "<reseaon>roomid=6</reseaon>fresh room", now() - 300);
        addLine(reply.add_msgs(), 52, "ancient chatter", 1);
    });
    // Two ordinary lines, the fresh room, the old chatter and the local line make 5. The stale
    // room takes up no index, so roomid 6 is found at index 2.
    ASSERT_EQ(chat()->getWorldMsgCount(), 5);
    EXPECT_EQ(chat()->getWorldMsgByIndex(2)->roomid, 6);
    EXPECT_EQ(chat()->getWorldMsgByIndex(3)->msg, "ancient chatter");
    const QuorGameObjWorldMsg* welcome = chat()->getWorldMsgByIndex(4);
    EXPECT_EQ(welcome->msg, "common 352");
    EXPECT_EQ(welcome->nick, "common 100");
    EXPECT_EQ(welcome->fromuid, 0);
    EXPECT_EQ(welcome->time, now());
    EXPECT_EQ(chat()->getWorldMsgByIndex(5), nullptr);
    EXPECT_EQ(chat()->getWorldMsgByIndex(-1), nullptr);
    EXPECT_EQ(world.calls(), 0) << "the history reaches no listener";

    // The history handler was one-shot: a second reply changes nothing.
    history(1);
    EXPECT_EQ(chat()->getWorldMsgCount(), 5);
}

TEST_F(PlayerChatManagerTest, PrivateMessagesFileIntoOneConversationPerPair)
{
    Recorder listener;
    std::vector<std::string> seen;
    listener.then = [&](void*) {
        // The texts are copied during the call, because newMessages is empty again once the
        // listeners have run.
        for (QuorGameObjChat* m : chat()->newMessages) seen.push_back(m->msg);
    };
    chat()->appendDelegate(listener.make());

    qv::rsp_chat push;
    push.set_uid(kOwnUserId);
    const struct {
        int from, to;
        const char* text;
    } messages[] = {{1, 2, "a to b"}, {2, 1, "b to a"}, {1, 3, "a to c"}};
    for (const auto& m : messages) {
        qv::obj_chat* obj = push.add_obj();
        obj->set_fromuid(m.from);
        obj->set_touid(m.to);
        obj->set_msg(m.text);
    }
    deliver(push);

    // Three messages in one push make a single call; the listener finds the whole batch in
    // newMessages.
    EXPECT_EQ(listener.calls(), 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a to b", "b to a", "a to c"}));
    EXPECT_TRUE(chat()->newMessages.empty());
    UserChat* ab = chat()->getMessageByTwoUId(2, 1);
    EXPECT_EQ(ab, chat()->getMessageByTwoUId(1, 2));
    EXPECT_EQ(ab->uid1, 1) << "ids in the order first asked for";
    EXPECT_EQ(ab->getCount(), 2);
    EXPECT_EQ(chat()->getMessageCountByTwoUId(2, 1), 2);
    EXPECT_EQ(chat()->getAllMessageCount(), 3);

    const struct {
        bool firstOnly;
        int all, pair;
    } unread[] = {{false, 3, 2}, {true, 1, 1}};
    // With firstOnly the count stops at one across the conversations together: two of them hold
    // unread messages, yet the total is 1 and not 2.
    for (const auto& c : unread) {
        EXPECT_EQ(chat()->getUnReadMessageCount(c.firstOnly), c.all);
        EXPECT_EQ(chat()->getUnReadMessageCountByTwoUId(1, 2, c.firstOnly), c.pair);
    }
    ab->getByIndex(0)->isRead = 1;
    ab->getByIndex(1)->isRead = 1;
    EXPECT_EQ(chat()->getUnReadMessageCountByTwoUId(2, 1, true), 0);
    // The two messages between 1 and 2 are read, which leaves the one from 1 to 3.
    EXPECT_EQ(chat()->getUnReadMessageCount(false), 1);
    chat()->getMessageByTwoUId(3, 1)->getByIndex(0)->isRead = 1;
    EXPECT_EQ(chat()->getUnReadMessageCount(true), 0);
    // Asking for an unknown pair makes an empty conversation.
    EXPECT_EQ(chat()->getMessageByTwoUId(8, 9)->getCount(), 0);
}

TEST_F(PlayerChatManagerTest, ListenersMayRemoveThemselvesWhileCalled)
{
    Recorder first, second;
    GameDelegateBase* firstDelegate = first.make();
    // Removing the delegate inside its own call changes the list while the manager is walking it;
    // the walk must still reach the second listener.
    first.then = [&](void*) { chat()->removeWorldDelegate(firstDelegate); };
    chat()->appendWorldDelegate(firstDelegate);
    chat()->appendWorldDelegate(second.make());
    pushLine(5, "one");
    pushLine(5, "two");
    EXPECT_EQ(first.calls(), 1);
    EXPECT_EQ(second.calls(), 2);
    EXPECT_EQ(static_cast<QuorGameObjWorldMsg*>(second.args[1])->msg, "two");
}

TEST_F(PlayerChatManagerTest, RemovalWithARequestPendingLeavesNoHandlerBehind)
{
    Tally tally;
    chat()->appendDelegate(new CountedDelegate(tally));
    chat()->appendWorldDelegate(new CountedDelegate(tally));
    // The open request adds the history handler to the two that stand from creation, so removal
    // has three to take out.
    chat()->onReqChatContent();
    PlayerChatManager::removeSelf();
    EXPECT_EQ(tally.alive, 0);
    // False means that the hub had no handler left under that name.
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_chat_content"));
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_chat"));
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_world_chat"));
}
