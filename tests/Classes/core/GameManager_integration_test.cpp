/*
 * Runs GameManager against TCP peers on the loopback address, with the network thread live and the
 * local clock set by hand. Messages given to sendMessage come out at the peer as frames that the
 * tests take apart; frames sent by the peer are decoded on the network thread, queued, and
 * delivered to handlers while the Director steps. The opening and closing of a connection reach
 * its own callback first and then the global listener. The handlers note what they get as short
 * strings, so a test can compare the whole order of events.
 */
#include "core/GameManager.h"

#include "core/GameDelegate.h"
#include "core/GameDes.h"
#include "core/GameFrame.h"
#include "core/GameHeartBeat.h"
#include "data/GameUser.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/ManualClock.h"
#include "net/GameSocketNotifyParam.h"
#include "net/SocketClient.h"
#include "net/SocketMsgDecoder.h"
#include "net/SocketNetwork.h"

#include <gtest/gtest.h>

#include "Classes/core/ServerFrame.h"
#include "Classes/net/LoopbackPeer.h"
#include "support/LogCapture.h"
#include "support/StepFrames.h"

#include "msg_commtip.pb.h"
#include "msg_heart.pb.h"
#include "msg_quorregister.pb.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using nettest::LoopbackPeer;

namespace {

using coretest::serverFrame;

std::string loginReply(int userId, int serverTime)
{
    qv::rsp_login reply;
    reply.set_result(0);
    reply.set_userid(userId);
    return serverFrame(reply, serverTime);
}

std::string tip(const std::string& text, int serverTime)
{
    qv::rsp_commtip msg;
    msg.set_tip(text);
    return serverFrame(msg, serverTime);
}

// One whole frame read at the peer, or "" when none came in time.
std::string readFrame(LoopbackPeer& peer, int timeoutMs = 3000)
{
    // The header comes first because it holds the total length, which says how many bytes are
    // still to be read. A body that stops short gives a short string, so callers check the size.
    std::string header = peer.receive(GameFrame::kHeaderSize, timeoutMs);
    if (header.size() != static_cast<size_t>(GameFrame::kHeaderSize)) return "";
    const uint32_t total = GameFrame::read32(header.data());
    return header + peer.receive(total - GameFrame::kHeaderSize, timeoutMs);
}

// Records connection events and messages as short strings.
class Receiver {
public:
    bool onLogin(void* p) { return record("login", p); }
    bool onGame(void* p) { return record("game", p); }
    bool onGlobal(void* p) { return record("global", p); }
    // The pointer is cast without a check, so this may only be registered under the name of the
    // type it casts to.
    bool onRspLogin(void* p)
    {
        // A one-shot handler removes its registration first.
        GameManager::getInstance()->removeAndDestroyMsgHandler("qv.rsp_login");
        events.push_back("rsp_login:" + std::to_string(static_cast<qv::rsp_login*>(p)->userid()));
        if (then) then();
        return true;
    }
    bool onTip(void* p)
    {
        events.push_back("tip:" + static_cast<qv::rsp_commtip*>(p)->tip());
        return true;
    }
    bool onTypedTip(const qv::rsp_commtip& tip)
    {
        events.push_back("typed:" + tip.tip());
        return true;
    }
    bool onTypedLogin(const qv::rsp_login& reply)
    {
        GameManager::getInstance()->removeAndDestroyMsgHandler<qv::rsp_login>();
        events.push_back("typed_login:" + std::to_string(reply.userid()));
        return true;
    }

    std::vector<std::string> events;
    // Run by onRspLogin after it has recorded its event, so whatever this sets off is listed
    // later. Empty unless a test sets it.
    std::function<void()> then;

private:
    // The number is the event: in these tests 1 follows an opened connection, 2 a peer that closed
    // and 0 an attempt that failed at once.
    bool record(const char* who, void* p)
    {
        auto* param = static_cast<GameSocketNotifyParam*>(p);
        EXPECT_EQ(param->reserved, 0);
        events.push_back(std::string(who) + ":" + std::to_string(param->event));
        return true;
    }
};

class GameManagerTest : public ::testing::Test {
protected:
    GameManagerTest()
    {
        // The clock is in place before the manager is created, so the manager's start does not
        // read real time.
        engine::setClock(&clock);
        hub = GameManager::getInstance();
        hub->init();
        hub->setGlobalListener(MakeDelegate(&receiver, &Receiver::onGlobal));
    }
    // The singletons go while the clock, the receiver and the peer they work with still exist, as
    // members are destroyed after this body. The clock is taken out last because it is a member
    // too.
    ~GameManagerTest() override
    {
        GameManager::destroyInstance();
        SocketNetwork::destroySharedNetwork();
        engine::Director::destroyInstance();
        engine::setClock(nullptr);
    }

    // Steps frames of `dt` until `done`, giving the network thread real time between frames.
    bool stepUntil(const std::function<bool()>& done, float dt = 0.016f, int timeoutMs = 3000)
    {
        return testsupport::stepFramesUntil(done, timeoutMs, dt);
    }
    bool saw(const std::string& event) const
    {
        return std::find(receiver.events.begin(), receiver.events.end(), event) != receiver.events.end();
    }
    void connectLogin()
    {
        ASSERT_TRUE(hub->connectLoginServer("127.0.0.1", peer.port(), MakeDelegate(&receiver, &Receiver::onLogin)));
        ASSERT_TRUE(peer.accept());
        // The global listener hears of the connection after the connection's own callback, so once
        // its event is there, both are. They are then cleared, and a test sees only its own
        // events.
        ASSERT_TRUE(stepUntil([&] { return saw("global:1"); }));
        EXPECT_EQ(receiver.events, (std::vector<std::string>{"login:1", "global:1"}));
        receiver.events.clear();
    }

    engine::ManualClock clock{1000.0, 1700000000000};
    GameManager* hub = nullptr;
    Receiver receiver;
    LoopbackPeer peer;
};

}  // namespace

TEST_F(GameManagerTest, SendsEncipheredFramesAndDispatchesRepliesByTypeName)
{
    connectLogin();
    qv::req_login login;
    login.set_username("player-one");
    // The same request twice: the frames then differ through the header, where the sequence goes
    // up by one. That changes the checksum, and with it the key for the payload.
    ASSERT_EQ(hub->sendMessage(1, false, &login), 1);
    ASSERT_EQ(hub->sendMessage(1, false, &login), 1);
    const std::string first = readFrame(peer), second = readFrame(peer);
    // The name's 10 characters take 12 bytes serialised, padded to 16 behind the 33-byte header.
    ASSERT_EQ(first.size(), 49u);
    ASSERT_EQ(second.size(), 49u);
    EXPECT_EQ(GameFrame::read16(first.data() + GameFrame::kMessageId), 2);
    EXPECT_EQ(first[GameFrame::kCipherMode], 1);
    EXPECT_EQ(GameFrame::read32(first.data() + GameFrame::kTargetServer), 9300u);
    EXPECT_EQ(GameFrame::read32(second.data() + GameFrame::kSequence),
              GameFrame::read32(first.data() + GameFrame::kSequence) + 1);
    EXPECT_NE(GameFrame::read32(second.data() + GameFrame::kChecksum),
              GameFrame::read32(first.data() + GameFrame::kChecksum));
    // The peer deciphers with the checksum and server-time fields as key.
    const char* f = first.data();
    const char key[8] = {f[29], f[30], f[31], f[32], f[20], f[21], f[22], f[23]};
    char plain[16];
    ASSERT_EQ(GameDes::DesDecrypt(f + 33, 16, key, plain, 16), 16);
    qv::req_login echoed;
    ASSERT_TRUE(echoed.ParseFromArray(plain, GameFrame::read16(f + GameFrame::kPayloadLength)));
    EXPECT_EQ(echoed.username(), "player-one");

    // A reply, a message nobody handles, and a second reply after the one-shot handler removed itself.
    hub->regMsgHandler("qv.rsp_login", MakeDelegate(&receiver, &Receiver::onRspLogin));
    ASSERT_TRUE(peer.sendAll(loginReply(42, 5000) + tip("unhandled", 5000) + loginReply(43, 5000)));
    ASSERT_TRUE(stepUntil([&] { return saw("rsp_login:42"); }));
    // The condition cannot hold, so this just runs frames for about 50 ms of real time, in which a
    // second delivery would show.
    stepUntil([] { return false; }, 0.016f, 50);
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"rsp_login:42"}));
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_login"));

    // The server clock follows the frames and then the local monotonic clock.
    EXPECT_EQ(hub->getPreciseServerTime(), 5000);
    clock.advance(5.0);
    EXPECT_EQ(hub->getPreciseServerTime(), 5005);

    // The peer going away reaches the connection's callback, then the global listener.
    receiver.events.clear();
    peer.closeConnection();
    ASSERT_TRUE(stepUntil([&] { return saw("global:2"); }));
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"login:2", "global:2"}));
    EXPECT_EQ(hub->sendMessage(2, false, &login), 0);
}

TEST_F(GameManagerTest, HeartBeatGoesOutOnceTenSecondsOfFramesHavePassed)
{
    connectLogin();
    hub->getGameUser()->setUserId(777);
    hub->heartBeat->activate();
    // 0.5 is exact in binary, so twenty steps sum to 10 without rounding; the beat needs more than
    // that and goes out on the next step.
    for (int i = 0; i < 20; ++i) engine::Director::getInstance()->step(0.5f);  // exactly 10 s: not yet
    EXPECT_EQ(readFrame(peer, 100), "");
    engine::Director::getInstance()->step(0.5f);
    const std::string beat = readFrame(peer);
    ASSERT_EQ(beat.size(), 41u);
    EXPECT_EQ(GameFrame::read16(beat.data() + GameFrame::kMessageId), 28);
    EXPECT_EQ(GameFrame::read32(beat.data() + GameFrame::kUserId), 777u);
    EXPECT_EQ(beat[GameFrame::kCipherMode], 2);

    // No beat without a user id, but the sum restarts all the same.
    hub->getGameUser()->setUserId(0);
    // The twenty-first step passes 10 s and restarts the sum with nothing sent. The twenty steps
    // after it then fall short again; had the sum gone on, the first of them would have sent a
    // beat.
    for (int i = 0; i < 21; ++i) engine::Director::getInstance()->step(0.5f);
    hub->getGameUser()->setUserId(777);
    for (int i = 0; i < 20; ++i) engine::Director::getInstance()->step(0.5f);
    EXPECT_EQ(readFrame(peer, 100), "");
    hub->heartBeat->unactivate();
    for (int i = 0; i < 30; ++i) engine::Director::getInstance()->step(0.5f);
    EXPECT_EQ(readFrame(peer, 100), "");
}

TEST_F(GameManagerTest, ConnectThatFailsAtOnceTellsOnlyTheCallerAndSendingNeedsAConnection)
{
    qv::req_heart heart;
    heart.set_userid(1);
    EXPECT_EQ(hub->sendMessage(2, false, &heart), 0);  // no connection at all
    testsupport::LogCapture log;
    // Names under .invalid never resolve, so the attempt fails inside the call: the caller's
    // callback gets event 0 before it returns, and the global listener gets nothing.
    EXPECT_FALSE(hub->connectGameServer("no-such-host.invalid", 80, MakeDelegate(&receiver, &Receiver::onGame)));
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"game:0"}));
    EXPECT_EQ(hub->sendMessage(2, false, &heart), 0);

    // A peer that never answers: still connecting, so nothing can be sent.
    LoopbackPeer silent(0);
    int filler = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(silent.port()));
    // This connection is never accepted and takes up the peer's waiting queue, so the manager's
    // own attempt behind it stays pending.
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    EXPECT_TRUE(hub->connectGameServer("127.0.0.1", silent.port(), nullptr));
    stepUntil([] { return false; }, 0.016f, 50);
    EXPECT_EQ(hub->gameClient->getState(), SocketClient::STATE_CONNECTING);
    EXPECT_EQ(hub->sendMessage(2, false, &heart), 0);
    ::close(filler);
}

TEST_F(GameManagerTest, HandlerOpeningTheNextConnectionLetsTheRestOfItsDrainThrough)
{
    connectLogin();
    LoopbackPeer gamePeer;
    hub->regMsgHandler("qv.rsp_commtip", MakeDelegate(&receiver, &Receiver::onTip));
    hub->regMsgHandler("qv.rsp_login", MakeDelegate(&receiver, &Receiver::onRspLogin));
    // The hook opens the game connection from inside the login reply's handler, while the tip
    // behind that reply is still to be delivered.
    receiver.then = [&] {
        hub->connectGameServer("127.0.0.1", gamePeer.port(), MakeDelegate(&receiver, &Receiver::onGame));
    };
    ASSERT_TRUE(peer.sendAll(loginReply(42, 10) + tip("behind the reply", 10)));
    ASSERT_TRUE(stepUntil([&] { return saw("game:1"); }));
    // The login connection has been given up by now, yet the tip it had received reached its
    // handler before the game connection reported in.
    EXPECT_EQ(hub->loginClient, nullptr);
    EXPECT_EQ(receiver.events,
              (std::vector<std::string>{"rsp_login:42", "tip:behind the reply", "game:1", "global:1"}));

    // The old connection is gone: its peer's later frames and close reach nobody.
    receiver.events.clear();
    peer.sendAll(tip("too late", 10));
    peer.closeConnection();
    ASSERT_TRUE(gamePeer.accept());
    ASSERT_TRUE(gamePeer.sendAll(tip("from the game server", 11)));
    // The handlers belong to the manager and not to a connection, so the one registered before the
    // change serves the new server too.
    ASSERT_TRUE(stepUntil([&] { return saw("tip:from the game server"); }));
    stepUntil([] { return false; }, 0.016f, 50);
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"tip:from the game server"}));
}

// A tip handler that, on the first tip, drains the connection again from inside its own call.
class ReenteringTipHandler {
public:
    bool onTip(const qv::rsp_commtip& tip)
    {
        seen.push_back(tip.tip());
        // Only the first tip re-enters, so the nesting stops at one level; the inner call drains
        // what is left of the queue.
        if (seen.size() == 1) GameManager::getInstance()->onHandler(GameManager::getInstance()->loginClient);
        // Read again after the inner drain: if the message had been reused for the tips parsed
        // meanwhile, this would no longer be the text noted in seen.
        after.push_back(tip.tip());
        return true;
    }
    std::vector<std::string> seen;
    std::vector<std::string> after;
};

TEST_F(GameManagerTest, AMessageStaysWholeWhileItsHandlerDrainsTheNextOnesOfItsType)
{
    connectLogin();
    ReenteringTipHandler handler;
    hub->regMsgHandler(MakeDelegate(&handler, &ReenteringTipHandler::onTip));
    // All three wait in the queue before the first is handled, so the inner drain parses the other two
    // (into messages of the same type) while the first is still in use.
    ASSERT_TRUE(peer.sendAll(tip("first", 1) + tip("second", 1) + tip("third", 1)));
    SocketMsgDecoder* decoder = hub->loginClient->getDecoder();
    // The network thread decodes on its own time: a wall-time wait, wide for a loaded machine.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Frames are not stepped while waiting, as a step would hand out the first tip before the
    // others are queued.
    while (decoder->size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(decoder->size(), 3);
    ASSERT_TRUE(stepUntil([&] { return handler.after.size() == 3; }));
    EXPECT_EQ(handler.seen, (std::vector<std::string>{"first", "second", "third"}));
    // The inner drain finishes second and third before the outer call comes back to first, hence
    // the different order.
    EXPECT_EQ(handler.after, (std::vector<std::string>{"second", "third", "first"}));
}

TEST_F(GameManagerTest, RegisteringAgainReplacesTheHandler)
{
    connectLogin();
    Receiver other;
    hub->regMsgHandler("qv.rsp_commtip", MakeDelegate(&receiver, &Receiver::onTip));
    hub->regMsgHandler("qv.rsp_commtip", MakeDelegate(&other, &Receiver::onTip));
    ASSERT_TRUE(peer.sendAll(tip("hello", 1)));
    ASSERT_TRUE(stepUntil([&] { return !other.events.empty(); }));
    EXPECT_EQ(other.events, (std::vector<std::string>{"tip:hello"}));
    EXPECT_TRUE(receiver.events.empty());
    EXPECT_TRUE(hub->removeAndDestroyMsgHandler("qv.rsp_commtip"));
}

TEST_F(GameManagerTest, TypedHandlersAreRegisteredUnderTheirMessagesTypeName)
{
    connectLogin();
    hub->regMsgHandler(MakeDelegate(&receiver, &Receiver::onTypedTip));
    hub->regMsgHandler(MakeDelegate(&receiver, &Receiver::onTypedLogin));
    // The second login reply finds no handler, since the one-shot removed itself while handling
    // the first.
    ASSERT_TRUE(peer.sendAll(tip("hello", 1) + loginReply(42, 1) + loginReply(43, 1)));
    ASSERT_TRUE(stepUntil([&] { return receiver.events.size() >= 2; }));
    stepUntil([] { return false; }, 0.016f, 50);
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"typed:hello", "typed_login:42"}));
    // The one-shot removed itself by its class; the permanent one is found under the written name too.
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler("qv.rsp_login"));
    EXPECT_TRUE(hub->removeAndDestroyMsgHandler("qv.rsp_commtip"));
    EXPECT_FALSE(hub->removeAndDestroyMsgHandler<qv::rsp_commtip>());
}

TEST_F(GameManagerTest, PrintShowsAtMostTheHeaderAndTheLocaleSetsTheLanguage)
{
    EXPECT_EQ(hub->languageId, 1);  // the desktop host reports no Chinese locale
    testsupport::LogCapture log;
    std::string frame(41, '\x11');
    // The header bytes are all 0x11 and the 8 payload bytes start at offset 33, so payload text in
    // the log line could not come from the header.
    frame.replace(33, 8, "secret!!");
    hub->print("send", frame.data(), static_cast<int>(frame.size()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("send, 41, buf=["), std::string::npos);
    EXPECT_EQ(log.lines()[0].find("73 65 63"), std::string::npos);  // "sec" in hex
    EXPECT_EQ(log.lines()[0].find("secret"), std::string::npos);
}
