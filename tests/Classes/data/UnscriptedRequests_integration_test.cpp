// Requests the loopback peer has no script for are refused as a server refuses them, in each shape a
// reply can take, so that the client's waiting ends and its managers see an ordinary refusal; a request
// that no reply answers is only logged.
#include "core/GameComm.h"
#include "core/GameDelegate.h"
#include "data/GameHallManager.h"
#include "data/GameUser.h"
#include "data/PlayerChatManager.h"
#include "data/PlayerCommManager.h"
#include "data/PlayerFriendManager.h"
#include "data/PlayerInviteManager.h"
#include "data/PlayerRankManager.h"
#include "net/GameSocketNotifyParam.h"

#include <gtest/gtest.h>

#include "Classes/data/LoginFixture.h"
#include "support/StepFrames.h"
#include "tests/peer/Peer.h"
#include "tests/peer/PeerRefusal.h"

#include "msg_chat.pb.h"
#include "msg_commtip.pb.h"
#include "msg_friend.pb.h"
#include "msg_invite.pb.h"
#include "msg_leveltask.pb.h"
#include "msg_quorhall.pb.h"
#include "msg_rank.pb.h"

#include <functional>
#include <string>
#include <vector>

using qvpeer::Role;

namespace {

// Starts every test with a client that has registered, logged in and entered the hall against a
// running peer, so a test only has to send its own request and look at what the peer recorded.
class UnscriptedRequestsTest : public LoginTest {
protected:
    void SetUp() override
    {
        LoginTest::SetUp();
        std::string error;
        ASSERT_TRUE(peer.start(&error)) << error;
        testsupport::keepTimeWith(testClock, peer);
        enterHall();
    }
    void TearDown() override
    {
        // The managers' data goes first, then the client side in the base fixture, and the peer
        // stops last, so the client is never torn down against a peer that has already gone.
        GameComm::clearAllData();
        LoginTest::TearDown();
        peer.stop();
    }

    bool stepUntil(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        return testsupport::stepFramesUntil(done, timeoutMs);
    }

    // Registers, logs in and enters the hall on the peer's game port.
    void enterHall()
    {
        Calls connects, registered, loggedIn, presence;
        bool connected = false;
        // Each event overwrites the flag, so anything but a successful connect leaves it false and
        // the wait below runs into its timeout.
        connects.then = [&](void* p) {
            connected = static_cast<GameSocketNotifyParam*>(p)->event == GAME_CONNECT_SUCCESS;
        };
        ASSERT_TRUE(
            hub->connectLoginServer("127.0.0.1", peer.port(Role::Login), MakeDelegate(&connects, &Calls::onCall)));
        ASSERT_TRUE(stepUntil([&] { return connected; }));
        ASSERT_EQ(user->regNewUser(registered.make()), 1);
        // Every step waits for the reply to the one before, because the login needs the account
        // that this registration creates.
        ASSERT_TRUE(stepUntil([&] { return !registered.args.empty(); }));
        user->setLastAccountType(ACCOUNT_PASSWORD);
        ASSERT_EQ(user->login(loggedIn.make(), nullptr, nullptr, 1, 1), 1);
        ASSERT_TRUE(stepUntil([&] { return !loggedIn.args.empty(); }));
        // The login connection left this true. Without the reset, the wait after connectGameServer
        // would end at once and the hall request could go out before the game connection is up.
        connected = false;
        ASSERT_TRUE(
            hub->connectGameServer("127.0.0.1", peer.port(Role::Game), MakeDelegate(&connects, &Calls::onCall)));
        ASSERT_TRUE(stepUntil([&] { return connected; }));
        ASSERT_EQ(
            GameHallManager::getInstance()->onReqPresenceHall(qv::req_presence_hall::ACT_HALL_IN, presence.make()), 1);
        ASSERT_TRUE(stepUntil([&] { return !presence.args.empty(); }));
    }

    // The first frame the peer sent after the last request of `requestType`; null when none.
    const qvpeer::FrameRecord* answerTo(const std::vector<qvpeer::FrameRecord>& frames, const std::string& requestType)
    {
        // Keeps the last match, so an earlier exchange of the same type is passed over: with
        // request, reply, request, reply the index ends at 2 and the frame at 3 is returned.
        int at = -1;
        for (size_t i = 0; i < frames.size(); ++i)
            if (frames[i].fromClient && frames[i].typeName == requestType) at = static_cast<int>(i);
        // With no matching request the scan starts at the end and finds nothing. Only the game
        // connection counts, and the frame's type is left for the caller to check. The result
        // points into `frames`, so it lives only as long as that vector is unchanged.
        for (size_t i = at < 0 ? frames.size() : static_cast<size_t>(at) + 1; i < frames.size(); ++i)
            if (!frames[i].fromClient && frames[i].role == Role::Game) return &frames[i];
        return nullptr;
    }

    qvpeer::Peer peer;
};

TEST_F(UnscriptedRequestsTest, EachIsRefusedInTheShapeOfItsReply)
{
    struct Case {
        const char* name;
        std::string request;
        // Returns what the manager's request call returns; the loop below expects 1 from each.
        std::function<int()> send;
        std::string reply;                                  // empty: nothing answers it
        // Left null where `reply` is empty, as the loop moves on before calling it.
        std::function<bool(const std::string&)> isRefusal;  // over the reply's bytes
    };
    // The checks capture this by reference, so it has to outlive the table.
    const std::string tip = qvpeer::kRefusalTip;
    // The peer answers nickname changes itself; without that handler the request is unscripted.
    peer.removeHandler("qv.req_change_nick");
    // Building the table sends nothing, since each request sits inside a lambda; the remaining
    // handlers can therefore still be removed after it, as long as that happens before the loop.
    const Case cases[] = {
        {"team room (a result record)", "qv.req_opt_teamroom",
         [] { return PlayerInviteManager::getInstance()->onReqOptTeamRoom(0, 51); }, "qv.rsp_opt_teamroom",
         [&](const std::string& bytes) {
             qv::rsp_opt_teamroom m;
             return m.ParseFromString(bytes) && m.result().result() == 1 && m.result().tip() == tip;
         }},
        {"level gift (a yes or no)", "qv.req_take_level_award",
         [] { return PlayerCommManager::getInstance()->onReqTakeLevelAward(); }, "qv.rsp_take_level_award",
         [](const std::string& bytes) {
             qv::rsp_take_level_award m;
             return m.ParseFromString(bytes) && !m.result();
         }},
        {"nickname (a result number)", "qv.req_change_nick", [this] { return user->onReqChangeNick("Zed"); },
         "qv.rsp_change_nick",
         [](const std::string& bytes) {
             qv::rsp_change_nick m;
             return m.ParseFromString(bytes) && m.result() == 1 && !m.has_nickname();
         }},
        {"sprite ranking (no outcome: an empty list)", "qv.req_spirite_rank",
         [] { return PlayerRankManager::getInstance()->onReqSpriteRank(1001); }, "qv.rsp_spirite_rank",
         [](const std::string& bytes) {
             qv::rsp_spirite_rank m;
             return m.ParseFromString(bytes) && m.userid() == 10001 && m.rank_size() == 0;
         }},
        {"world chat (a line cannot be made up: the common tip)", "qv.req_world_chat",
         [] { return PlayerChatManager::getInstance()->onReqWorldChat("hello"); }, "qv.rsp_commtip",
         [&](const std::string& bytes) {
             qv::rsp_commtip m;
             return m.ParseFromString(bytes) && m.tip() == tip;
         }},
        {"going offline (no reply exists)", "qv.req_offline",
         [] { return GameHallManager::getInstance()->onReqOffline(); }, "", nullptr},
    };
    // The peer plays the world chat; without its handler the request is one it has no script for.
    peer.removeHandler("qv.req_world_chat");
    // Likewise the sprite rankings.
    peer.removeHandler("qv.req_spirite_rank");
    peer.removeHandler("qv.req_opt_teamroom");
    // And the level gift's take.
    peer.removeHandler("qv.req_take_level_award");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counted before sending, so that a request of the same type already on record cannot
        // satisfy the wait below.
        const size_t asked = peer.requests(c.request).size();
        ASSERT_EQ(c.send(), 1);
        ASSERT_TRUE(stepUntil([&] { return peer.requests(c.request).size() > asked; }));
        if (c.reply.empty()) {
            // The condition never holds, so this steps frames for the full 300 ms and gives an
            // unwanted reply time to show up; the false it returns is expected.
            testsupport::stepFramesUntil([] { return false; }, 300);
            // Stricter than looking for one reply type: whatever the peer sent on the game
            // connection after the request would fail this.
            EXPECT_EQ(answerTo(peer.frames(), c.request), nullptr);
            continue;
        }
        const qvpeer::FrameRecord* answer = nullptr;
        // Declared outside the lambda because `answer` points into it. Each poll replaces the
        // snapshot and looks the answer up again, so the two stay in step.
        std::vector<qvpeer::FrameRecord> frames;
        ASSERT_TRUE(stepUntil([&] {
            frames = peer.frames();
            return (answer = answerTo(frames, c.request)) != nullptr;
        }));
        EXPECT_EQ(answer->typeName, c.reply);
        EXPECT_TRUE(c.isRefusal(answer->payload));
    }
    // Every one of them is named in the peer's log, the refused ones as refused.
    auto logged = [&](const std::string& text) {
        // Matches part of a line, so whatever the log puts before or after the text does not
        // matter.
        for (const std::string& line : peer.logLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    for (const Case& c : cases) {
        const std::string line = "no reply scripted for " + c.request;
        // The unanswered request is looked up without the suffix, which would also match a line
        // ending in ": refused"; the separate check after the loop rules that out.
        EXPECT_TRUE(logged(c.reply.empty() ? line : line + ": refused")) << c.name;
    }
    EXPECT_FALSE(logged("no reply scripted for qv.req_offline: refused"));
    // Refusing an unscripted request is normal behaviour for the peer, so none of the cases may be
    // recorded as a problem.
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

}  // namespace
