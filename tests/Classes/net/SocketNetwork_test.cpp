/*
 * Runs the socket transport against a real peer on the loopback address. A network thread does the
 * socket work and posts jobs; network.update(), called here frame by frame, runs them on the
 * test's thread, where they call the handler. The handler records each call as a string and drains
 * the decoded messages, so a test can compare whole event sequences. Since two threads are
 * involved, tests step frames until a condition holds or time runs out, then often step a little
 * longer to catch surplus events. A client is closed, then taken out of the network, then
 * released.
 */
#include "net/SocketNetwork.h"

#include "net/SocketBuffer.h"
#include "net/SocketClient.h"
#include "net/SocketClientHandler.h"
#include "net/SocketEventJob.h"

#include "engine/base/Director.h"

#include <gtest/gtest.h>

#include "Classes/net/LoopbackPeer.h"
#include "Classes/net/TestFrameDecoder.h"
#include "support/LogCapture.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using nettest::frame;
using nettest::LoopbackPeer;
using nettest::TestFrameDecoder;
using nettest::TextMsg;

namespace {

// Records what the transport reports, as short strings; on frames it drains the decoder.
class RecordingHandler : public SocketClientHandler {
public:
    // The number stays in the string, so "error:1" and "error:4" tell a time-out from a failed
    // connect.
    void onError(SocketClient*, int code) override { record("error:" + std::to_string(code)); }
    void onConnect(SocketClient*) override { record("connect"); }
    void onHandler(SocketClient* client) override
    {
        // Recorded before the drain, so an onEvent callback for "frames" runs while the decoded
        // messages are still queued.
        record("frames");
        // One event can stand for several frames, so the loop pops until null. Popped messages
        // belong to the handler, which deletes them.
        while (SocketMsg* msg = client->getDecoder()->popMsg()) {
            messages.push_back(static_cast<TextMsg*>(msg)->text);
            delete msg;
        }
    }
    void onClose(SocketClient*) override { record("close"); }

    bool saw(const std::string& event) const { return std::find(events.begin(), events.end(), event) != events.end(); }

    std::vector<std::string> events;
    std::vector<std::string> messages;
    std::function<void(const std::string&)> onEvent;

private:
    void record(const std::string& event)
    {
        // The event is stored before the callback runs, so the callback already finds it in the
        // list.
        events.push_back(event);
        // A copy: the callback may replace itself.
        auto callback = onEvent;
        if (callback) callback(event);
    }
};

// Steps the main loop (16 ms frames, without sleeping them out) until `done` or the time-out.
bool pumpUntil(SocketNetwork& network, const std::function<bool()>& done, int timeoutMs = 3000)
{
    // The steady clock keeps the time-out right even if the system time is changed during the
    // test.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        network.update(0.016f);
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One more frame after the deadline, so an event posted during the last sleep still counts.
    network.update(0.016f);
    return done();
}

// Lets the network thread run for a while, stepping frames, to show that nothing more arrives.
void pumpFor(SocketNetwork& network, int ms)
{
    // The condition never holds, so the loop runs for the full time; the false it returns is
    // expected and ignored.
    pumpUntil(
        network, [] { return false; }, ms);
}

// A transport, a handler and one client connected to a loopback peer.
struct Connected {
    // Returns with the connection up and "connect" already recorded, which is why the expected
    // event lists of these tests start with it. The checks are EXPECT because the fatal ASSERT
    // macros can't be used in a constructor.
    explicit Connected(SocketMsgDecoder* decoder = new TestFrameDecoder())
    {
        client = network.createSocket(decoder, &handler);
        EXPECT_GE(client->connect("127.0.0.1", peer.port(), 5), 0);
        EXPECT_TRUE(peer.accept());
        EXPECT_TRUE(pumpUntil(network, [&] { return handler.saw("connect"); }));
    }
    // Runs before the members are destroyed, so network and handler still exist here. close()
    // comes first because it detaches the handler; release() comes last because it gives up the
    // reference that keeps the client usable until then.
    ~Connected()
    {
        client->close();
        network.destroySocket(client);
        client->release();
    }

    // Members are destroyed in reverse order, so the handler goes before the network. That works
    // because the destructor body has already closed the client and cut its link to the handler.
    LoopbackPeer peer;
    SocketNetwork network;
    RecordingHandler handler;
    SocketClient* client = nullptr;
};

}  // namespace

TEST(SocketNetwork, ThreeFramesInOneWriteGiveOneEventAndThreeMessagesInOrder)
{
    Connected c;
    ASSERT_TRUE(c.peer.sendAll(frame("one") + frame("two") + frame("three")));
    ASSERT_TRUE(pumpUntil(c.network, [&] { return c.handler.messages.size() == 3; }));
    // A single "frames" for three messages: the event says that messages are waiting, not how
    // many.
    EXPECT_EQ(c.handler.events, (std::vector<std::string>{"connect", "frames"}));
    EXPECT_EQ(c.handler.messages, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(c.client->getReadBuffer()->length(), 0);
}

TEST(SocketNetwork, FrameSplitAcrossTwoWritesIsDecodedWhenItsLastByteArrives)
{
    Connected c;
    const std::string bytes = frame("split across two writes");
    // The frame is 27 bytes, a 4-byte length and 23 of text. The first 7 bytes hold the length and
    // 3 characters, so the decoder knows the size but must wait for the other 20.
    ASSERT_TRUE(c.peer.sendAll(bytes.substr(0, 7)));
    pumpFor(c.network, 100);
    EXPECT_TRUE(c.handler.messages.empty());
    ASSERT_TRUE(c.peer.sendAll(bytes.substr(7)));
    ASSERT_TRUE(pumpUntil(c.network, [&] { return !c.handler.messages.empty(); }));
    EXPECT_EQ(c.handler.messages, (std::vector<std::string>{"split across two writes"}));
    EXPECT_EQ(c.handler.events, (std::vector<std::string>{"connect", "frames"}));
}

TEST(SocketNetwork, SendReachesThePeerOnlyWhenConnected)
{
    SocketNetwork network;
    RecordingHandler handler;
    LoopbackPeer peer;
    SocketClient* client = network.createSocket(new TestFrameDecoder(), &handler);
    // Nothing is queued for later: a send before the connection exists fails outright.
    EXPECT_EQ(client->send("early", 5), -1);
    ASSERT_GE(client->connect("127.0.0.1", peer.port(), 5), 0);
    EXPECT_EQ(client->connect("127.0.0.1", peer.port(), 5), -1);  // already connecting
    // The connect completes although accept() is only called below, because the system finishes
    // the handshake for a listening socket.
    ASSERT_TRUE(pumpUntil(network, [&] { return handler.saw("connect"); }));
    EXPECT_EQ(client->connect("127.0.0.1", peer.port(), 5), -1);  // already connected
    ASSERT_TRUE(peer.accept());
    EXPECT_EQ(client->send("hello ", 6), 6);
    EXPECT_EQ(client->send("world", 5), 5);
    // TCP keeps no message borders, so the 6 and 5 bytes of the two sends are read as one run of
    // 11.
    EXPECT_EQ(peer.receive(11), "hello world");
    EXPECT_EQ(client->send(nullptr, 3), -1);
    client->close();
    network.destroySocket(client);
    client->release();
}

TEST(SocketNetwork, RefusedConnectIsAFailureNotAConnection)
{
    SocketNetwork network;
    RecordingHandler handler;
    testsupport::LogCapture log;
    SocketClient* client = network.createSocket(new TestFrameDecoder(), &handler);
    const int port = LoopbackPeer::unusedPort();
    // The system may refuse a loopback connect immediately or only after it has started, so both
    // outcomes are accepted, each with its own checks.
    const int fd = client->connect("127.0.0.1", port, 5);
    if (fd >= 0) {
        // Refused after the connect started: one failure event, never "connect".
        ASSERT_TRUE(pumpUntil(network, [&] { return !handler.events.empty(); }));
        // Extra frames give a second event the chance to show up before the list is compared.
        pumpFor(network, 50);
        EXPECT_EQ(handler.events, (std::vector<std::string>{"error:4"}));
        EXPECT_EQ(client->getState(), SocketClient::STATE_FAILED);
        EXPECT_EQ(log.count("connect to 127.0.0.1:" + std::to_string(port) + " failed"), 1) << "says where it tried";
    } else {
        EXPECT_TRUE(handler.events.empty());
    }
    client->close();
    network.destroySocket(client);
    client->release();
}

TEST(SocketNetwork, ConnectFailuresAtOnceReturnMinusOneAndPostNothing)
{
    SocketNetwork network;
    RecordingHandler handler;
    testsupport::LogCapture log;
    SocketClient* client = network.createSocket(new TestFrameDecoder(), &handler);
    // The .invalid top-level domain is reserved and never resolves, so this fails on name lookup
    // whatever the network.
    EXPECT_EQ(client->connect("no-such-host.invalid", 80, 5), -1);
    EXPECT_EQ(client->connect(nullptr, 80, 5), -1);
    // Ports 0 and 70000 lie outside 1 to 65535. The second would turn into 4464 if it were merely
    // cut to 16 bits.
    EXPECT_EQ(client->connect("127.0.0.1", 0, 5), -1);
    EXPECT_EQ(client->connect("127.0.0.1", 70000, 5), -1);
    // A connect that fails at once leaves the client idle, not failed: the caller learns of it
    // from the return value, so no event follows either.
    EXPECT_EQ(client->getState(), SocketClient::STATE_IDLE);
    pumpFor(network, 30);
    EXPECT_TRUE(handler.events.empty());
    EXPECT_GE(log.count("SocketClient::connect"), 4);
    network.destroySocket(client);
    client->release();
}

TEST(SocketNetwork, ConnectDeadlinePassesForAPeerThatNeverAnswers)
{
    // A listener whose one-entry queue is taken leaves later connects unanswered.
    LoopbackPeer peer(0);
    int filler = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(peer.port()));
    // The listener's system completes this handshake without an accept(), so the call returns and
    // the connection occupies the only queue entry.
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);

    SocketNetwork network;
    RecordingHandler timed, untimed;
    SocketClient* a = network.createSocket(new TestFrameDecoder(), &timed);
    SocketClient* b = network.createSocket(new TestFrameDecoder(), &untimed);
    // The last argument is the deadline in seconds. Two clients differ only in that value, which
    // shows that the time-out comes from the deadline and not from the system giving up.
    ASSERT_GE(a->connect("127.0.0.1", peer.port(), 1), 0);
    ASSERT_GE(b->connect("127.0.0.1", peer.port(), 0), 0);  // no deadline
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(pumpUntil(
        network, [&] { return !timed.events.empty(); }, 5000));
    const auto waited = std::chrono::steady_clock::now() - start;
    // 1 is the time-out code, so this is the deadline and not a refused connect, which would give
    // 4.
    EXPECT_EQ(timed.events, (std::vector<std::string>{"error:1"}));
    // The clock was started after both connects had begun, so the measured wait may fall a little
    // short of the full second; 900 ms leaves room for that.
    EXPECT_GE(waited, std::chrono::milliseconds(900));
    EXPECT_TRUE(untimed.events.empty());
    // With 0 the client is still trying when the other one has already given up.
    EXPECT_EQ(b->getState(), SocketClient::STATE_CONNECTING);

    for (SocketClient* c : {a, b}) {
        c->close();
        network.destroySocket(c);
        c->release();
    }
    ::close(filler);
}

TEST(SocketNetwork, PeerClosingGivesOneCloseEvent)
{
    struct Case {
        const char* name;
        bool reset;
    };
    // A reset may throw away data the other side has not read yet, so "frames" can be absent in
    // that case. The checks therefore look only at the last event and the number of closes.
    for (const Case& k : {Case{"orderly", false}, Case{"reset", true}}) {
        SCOPED_TRACE(k.name);
        Connected c;
        ASSERT_TRUE(c.peer.sendAll(frame("last words")));
        c.peer.closeConnection(k.reset);
        ASSERT_TRUE(pumpUntil(c.network, [&] { return c.handler.saw("close"); }));
        pumpFor(c.network, 50);
        EXPECT_EQ(c.handler.events.back(), "close");
        EXPECT_EQ(std::count(c.handler.events.begin(), c.handler.events.end(), "close"), 1);
        // Even an orderly close by the peer ends in the failed state; idle is reached by calling
        // close() on the client.
        EXPECT_EQ(c.client->getState(), SocketClient::STATE_FAILED);
        EXPECT_EQ(c.client->send("x", 1), -1);
    }
}

TEST(SocketNetwork, WritingToAPeerThatWentAwayClosesWithoutKillingTheProcess)
{
    Connected c;
    c.peer.closeConnection(true);
    const std::string chunk(16384, 'z');
    // Without MSG_NOSIGNAL the second write into the reset connection would raise SIGPIPE.
    ASSERT_TRUE(pumpUntil(c.network, [&] {
        // The result is ignored: early sends may be accepted and later ones return -1. Sending
        // goes on each frame until the loss of the connection is reported.
        c.client->send(chunk.data(), static_cast<int>(chunk.size()));
        return c.handler.saw("close");
    }));
    // The loss can show up on the read side or the write side, and both are reported as "close";
    // still only one may arrive.
    EXPECT_EQ(std::count(c.handler.events.begin(), c.handler.events.end(), "close"), 1);
}

TEST(SocketNetwork, EventsPostedBeforeCloseReachNoHandler)
{
    Connected c;
    ASSERT_TRUE(c.peer.sendAll(frame("unread")));
    c.peer.closeConnection();
    // Wait until the network thread has posted the frames and the close, without running them.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    // Sleeps instead of calling update(), since a frame would run the jobs that this test needs to
    // stay queued.
    while (c.network.pendingJobs() < 2 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // One job for the decoded frame and one for the close.
    ASSERT_EQ(c.network.pendingJobs(), 2);
    EXPECT_EQ(c.client->close(), 0);
    EXPECT_EQ(c.client->getState(), SocketClient::STATE_IDLE);
    EXPECT_EQ(c.client->getHandler(), nullptr);
    c.network.update(0.016f);
    // The jobs were taken from the queue, as the count of 0 below shows, but found no handler. The
    // "connect" dates from the set-up.
    EXPECT_EQ(c.handler.events, (std::vector<std::string>{"connect"}));
    EXPECT_EQ(c.network.pendingJobs(), 0);
}

TEST(SocketNetwork, HandlerMayCloseAndDestroyItsConnectionDuringAnEvent)
{
    auto c = std::make_unique<Connected>();
    SocketClient* client = c->client;
    // Runs inside the handler's "frames" call, before its drain loop. That loop then still reads
    // from the client's decoder, so the client must survive its own removal; the reference held by
    // the fixture sees to that.
    c->handler.onEvent = [&](const std::string& event) {
        if (event != "frames") return;
        client->close();
        // The fixture's destructor closes and removes the same client again, so both calls have to
        // accept being repeated.
        c->network.destroySocket(client);
    };
    ASSERT_TRUE(c->peer.sendAll(frame("a") + frame("b")));
    // Both messages still arrive: closing and removing the client doesn't empty its decoder's
    // queue.
    ASSERT_TRUE(pumpUntil(c->network, [&] { return c->handler.messages.size() == 2; }));
    pumpFor(c->network, 30);
    EXPECT_EQ(c->handler.events, (std::vector<std::string>{"connect", "frames"}));
}

TEST(SocketNetwork, OversizedFramesCloseTheConnectionInsteadOfGrowingTheBuffer)
{
    struct Case {
        const char* name;
        bool decoderChecks;  // off: the decoder waits for any length, and the transport's bound acts
    };
    for (const Case& k : {Case{"decoder rejects", true}, Case{"transport bound", false}}) {
        SCOPED_TRACE(k.name);
        testsupport::LogCapture log;
        Connected c(new TestFrameDecoder(4096, k.decoderChecks));
        // A good frame, then one announcing a megabyte, then the bytes of the first part of it.
        std::string announce = frame("fine");
        // The announced total is 1048576 + 4 bytes against a limit of 4096. With the check on, the
        // decoder reports an error; with it off, it keeps asking for more until the transport's
        // own bound ends the connection.
        announce += frame(std::string(1 << 20, 'x'));
        // Of these 65536 bytes the good frame takes 8 and the rest belongs to the large one. The
        // result isn't checked, as the connection may be closed while bytes are still being sent.
        c.peer.sendAll(announce.substr(0, 64 * 1024));
        ASSERT_TRUE(pumpUntil(c.network, [&] { return c.handler.saw("close"); }));
        // The good frame ahead of the bad one is still delivered, and its event comes before the
        // close.
        EXPECT_EQ(c.handler.events, (std::vector<std::string>{"connect", "frames", "close"}));
        EXPECT_EQ(c.handler.messages, (std::vector<std::string>{"fine"}));
        // The bound is 40960 bytes, less than the 65536 sent, so a buffer that simply kept
        // everything would exceed it.
        EXPECT_LE(c.client->getReadBuffer()->capacity(), 2 * 4096 + 32768);
        EXPECT_EQ(c.client->getReadBuffer()->length(), 0);
    }
}

TEST(SocketNetwork, DecoderThatReportsAFrameWithoutConsumingIsStopped)
{
    class StuckDecoder : public SocketMsgDecoder {
        // Claims a frame each time but removes no bytes and queues no message. A transport that
        // decodes for as long as frames are reported would never leave its loop.
        int decode(SocketBuffer*) override { return DECODE_FRAME; }
    };
    Connected c(new StuckDecoder());
    ASSERT_TRUE(c.peer.sendAll("anything"));
    ASSERT_TRUE(pumpUntil(c.network, [&] { return c.handler.saw("close"); }));
    // No "frames" event is posted for the false claim; the connection is closed instead.
    EXPECT_EQ(c.handler.events, (std::vector<std::string>{"connect", "close"}));
}

TEST(SocketNetwork, SendBeyondTheBufferLimitIsRefused)
{
    Connected c(new TestFrameDecoder(1024));
    testsupport::LogCapture log;
    const std::string big(2048, 'b');
    // 2048 bytes exceed the limit of 1024, and the send is refused as a whole rather than cut to
    // fit.
    EXPECT_EQ(c.client->send(big.data(), static_cast<int>(big.size())), -1);
    EXPECT_EQ(log.count("SocketClient::send"), 1);
    // The refused send left nothing behind: 1000 bytes still fit under the limit, and the
    // connection stays usable.
    EXPECT_EQ(c.client->send(big.data(), 1000), 1000);
    EXPECT_EQ(c.peer.receive(1000).size(), 1000u);
}

TEST(SocketNetwork, FloodOfWakeUpsNeitherBlocksNorStarvesTheConnections)
{
    Connected c;
    // Far more wake bytes than the pair can hold: the writer must not block, the reader must drain.
    for (int i = 0; i < 200000; ++i) c.network.notifyNetworkThread();
    ASSERT_TRUE(c.peer.sendAll(frame("still served")));
    // More wake-ups on top of the waiting frame, so the network thread has both to deal with at
    // the same time.
    for (int i = 0; i < 1000; ++i) c.network.notifyNetworkThread();
    ASSERT_TRUE(pumpUntil(c.network, [&] { return !c.handler.messages.empty(); }));
    EXPECT_EQ(c.handler.messages, (std::vector<std::string>{"still served"}));
}

TEST(SocketNetwork, EventJobsCallTheHandlerByTypeAndCode)
{
    SocketNetwork network;
    RecordingHandler handler;
    SocketClient* client = network.createSocket(new TestFrameDecoder(), &handler);
    struct Case {
        int type, code;
        const char* expected;
    };
    // No connection is made here; the jobs alone drive the handler. An end after a read, write or
    // decoding failure becomes "close", while the other codes, even the unknown 9, become an error
    // carrying the code. The unknown type 7 calls nothing.
    const Case cases[] = {
        {SocketEventJob::CONNECTED, 0, "connect"},
        {SocketEventJob::FRAMES_READY, 0, "frames"},
        {SocketEventJob::ENDED, SocketEventJob::CODE_TIMEOUT, "error:1"},
        {SocketEventJob::ENDED, SocketEventJob::CODE_READ, "close"},
        {SocketEventJob::ENDED, SocketEventJob::CODE_WRITE, "close"},
        {SocketEventJob::ENDED, SocketEventJob::CODE_CONNECT_FAILED, "error:4"},
        {SocketEventJob::ENDED, SocketEventJob::CODE_MALFORMED, "close"},
        {SocketEventJob::ENDED, 9, "error:9"},
        {7, 0, nullptr},
    };
    for (const Case& k : cases) {
        handler.events.clear();
        // The network takes over the job made with new, so the test doesn't delete it.
        network.sendUIMessage(new SocketEventJob(k.type, k.code, client));
        network.update(0.016f);
        if (k.expected) {
            EXPECT_EQ(handler.events, (std::vector<std::string>{k.expected})) << k.type << "/" << k.code;
        } else {
            EXPECT_TRUE(handler.events.empty());
        }
    }
    // Jobs posted while the drain runs wait for the next frame.
    handler.events.clear();
    handler.onEvent = [&](const std::string&) {
        // Clears itself first, so only one job is posted; otherwise the "connect" it causes would
        // post another, and so on each frame.
        handler.onEvent = nullptr;
        network.sendUIMessage(new SocketEventJob(SocketEventJob::CONNECTED, 0, client));
    };
    network.sendUIMessage(new SocketEventJob(SocketEventJob::FRAMES_READY, 0, client));
    network.update(0.016f);
    // The job posted from within the handler is not run in the same update, so a handler that
    // keeps posting can't trap a frame in an endless drain.
    EXPECT_EQ(handler.events, (std::vector<std::string>{"frames"}));
    network.update(0.016f);
    EXPECT_EQ(handler.events, (std::vector<std::string>{"frames", "connect"}));

    network.destroySocket(client);
    client->release();
}

TEST(SocketNetwork, StopsAndJoinsAndLetsConnectionsOutliveIt)
{
    RecordingHandler handler;
    LoopbackPeer peer;
    SocketClient* client = nullptr;
    {
        SocketNetwork network;
        client = network.createSocket(new TestFrameDecoder(), &handler);
        ASSERT_GE(client->connect("127.0.0.1", peer.port(), 5), 0);
        ASSERT_TRUE(pumpUntil(network, [&] { return handler.saw("connect"); }));
        // Left in the queue on purpose: no update() follows, so the network is destroyed with a
        // job still pending.
        network.sendUIMessage(new SocketEventJob(SocketEventJob::CONNECTED, 0, client));
        network.stop();
        network.stop();  // idempotent
    }                    // pending jobs are deleted, the thread is joined
    // The client outlives its network through the test's own reference. Its calls must then fail
    // or do nothing without touching the network that is gone.
    EXPECT_EQ(client->send("x", 1), -1);
    EXPECT_EQ(client->close(), 0);
    EXPECT_EQ(client->connect("127.0.0.1", peer.port(), 5), -1);
    // No destroySocket() here, since the network it would be called on no longer exists.
    client->release();

    SocketNetwork* shared = SocketNetwork::sharedNetwork();
    EXPECT_EQ(shared, SocketNetwork::sharedNetwork());
    SocketNetwork::destroySharedNetwork();
    // Destroying the shared network a second time does nothing.
    SocketNetwork::destroySharedNetwork();
}

TEST(SocketNetwork, TheDirectorsFramesDrainTheEvents)
{
    engine::Director* director = engine::Director::getInstance();
    SocketNetwork network;
    RecordingHandler handler;
    SocketClient* client = network.createSocket(new TestFrameDecoder(), &handler);
    network.sendUIMessage(new SocketEventJob(SocketEventJob::CONNECTED, 0, client));
    // No call to network.update(): stepping the director must be enough, as it is in the running
    // game.
    director->step(0.016f);
    EXPECT_EQ(handler.events, (std::vector<std::string>{"connect"}));
    network.destroySocket(client);
    client->release();
}
