// The client's login against the loopback peer: registration and login on the login port, then the
// hall on the game port the login reply names, then the heart-beat; the peer checks every frame.
#include "core/GameDelegate.h"
#include "core/GameFrame.h"
#include "core/GameFrameWriter.h"
#include "core/GameHeartBeat.h"
#include "data/GameHallManager.h"
#include "data/GameUser.h"
#include "data/QuorGameObjUser.h"
#include "net/GameSocketNotifyParam.h"

#include <gtest/gtest.h>

#include "Classes/data/LoginFixture.h"
#include "support/StepFrames.h"
#include "tests/peer/Peer.h"

#include "msg_heart.pb.h"
#include "msg_quorhall.pb.h"
#include "msg_quorregister.pb.h"
#include "msg_update.pb.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using qvpeer::Role;

namespace {

// Adds a running loopback peer to the login fixture. The recorder connects is a member because the
// delegate given to the hub points into it, and the hub lives until TearDown(); a recorder local
// to connectLogin() would be gone too early.
class LoginFlowTest : public LoginTest {
protected:
    void SetUp() override
    {
        // The base comes first: it installs the manual clock and creates hub and user, which
        // connectLogin() and the test bodies use without a null check.
        LoginTest::SetUp();
        std::string error;
        // A fatal failure here makes googletest skip the test body, but TearDown() still runs and
        // puts back what the base set up.
        ASSERT_TRUE(peer.start(&error)) << error;
        testsupport::keepTimeWith(testClock, peer);
    }
    void TearDown() override
    {
        // The peer's log is printed for a failed test alone, while the peer is still there to ask.
        if (HasFailure()) {
            for (const std::string& line : peer.logLines()) std::fprintf(stderr, "%s\n", line.c_str());
        }
        // The client goes first: the base destroys the hub and the shared network while the peer
        // still runs, and the peer stops last.
        LoginTest::TearDown();
        peer.stop();
    }

    // Steps frames of `dt` until `done`, each settled with the network thread and the peer.
    bool stepUntil(const std::function<bool()>& done, float dt = 0.016f, int timeoutMs = 5000)
    {
        // A result of false means `done` did not hold within timeoutMs. A dt of 0 lets messages
        // move without adding frame time, which the heart-beat checks below rely on.
        return testsupport::stepFramesUntil(done, timeoutMs, dt);
    }
    // Connects to the peer's login port and waits for the connection.
    void connectLogin()
    {
        // The event comes back through connects, so a test has to set connects.then to fill
        // connectEvents before it calls this; otherwise connected() stays false and the wait runs
        // out.
        ASSERT_TRUE(
            hub->connectLoginServer("127.0.0.1", peer.port(Role::Login), MakeDelegate(&connects, &Calls::onCall)));
        ASSERT_TRUE(stepUntil([&] { return connected(); }));
    }
    // The last event decides, so a later event of another kind makes this false again.
    bool connected() const { return !connectEvents.empty() && connectEvents.back() == GAME_CONNECT_SUCCESS; }
    template <class Message> static Message parsed(const qvpeer::FrameRecord& record)
    {
        // A failed parse is reported with EXPECT, because ASSERT cannot be used in a function that
        // returns a value; the caller still gets a message back.
        Message msg;
        EXPECT_TRUE(msg.ParseFromString(record.payload)) << record.typeName;
        return msg;
    }

    qvpeer::Peer peer;
    Calls connects;
    std::vector<int> connectEvents;
};

}  // namespace

TEST_F(LoginFlowTest, RegistersLogsInEntersTheHallAndBeatsUnderTheSessionKey)
{
    // The event is copied out while the callback runs, so the test does not depend on how long the
    // parameter lives afterwards.
    connects.then = [&](void* p) { connectEvents.push_back(static_cast<GameSocketNotifyParam*>(p)->event); };
    connectLogin();

    // A guest account first, as on a phone that has none stored.
    Calls registered, loggedIn, presence, hall;
    // Starts at -1, so the 0 checked later has to come from the reply.
    int loginResult = -1;
    loggedIn.then = [&](void* p) { loginResult = static_cast<qv::rsp_login*>(p)->result(); };
    ASSERT_EQ(user->regNewUser(registered.make()), 1);
    ASSERT_TRUE(stepUntil([&] { return !registered.args.empty(); }));
    EXPECT_EQ(user->getUserName(), "guest10001");
    EXPECT_EQ(settings()->getStringForKey("UserName"), "guest10001");
    // The name is stored in the settings but the password in the credential store, so the two are
    // read back from different places.
    EXPECT_EQ(secret("PassWord"), "p4ss-10001");

    user->setLastAccountType(ACCOUNT_PASSWORD);
    // With null for name and password, login() sends the stored pair; the request parsed at the
    // end carries guest10001 and its password. The last two arguments go out as loginsdk and
    // realsdk.
    ASSERT_EQ(user->login(loggedIn.make(), nullptr, nullptr, 1, 1), 1);
    ASSERT_TRUE(stepUntil([&] { return !loggedIn.args.empty(); }));
    EXPECT_EQ(loginResult, 0);
    EXPECT_EQ(user->getUserId(), 10001);
    // Both sides must hold the same eight bytes. sessionKey() builds its string with an explicit
    // length, so a zero byte inside the key does not cut the comparison short.
    EXPECT_EQ(sessionKey(), peer.sessionKey());
    EXPECT_EQ(user->selectedServerId, 12);
    EXPECT_EQ(settings()->getStringForKey("accountType"), "1");
    // The reply's selected server id, 12, is the key to its entry, and that entry supplies the
    // address and port for the next connection.
    const QuorGameObjEnterServer* server = user->getEnterserverById(user->selectedServerId);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->enterport, peer.port(Role::Game));
    // Server time is in seconds: the fixture's clock starts at 1700000000000 ms, which is
    // 1700000000 s.
    EXPECT_EQ(hub->getPreciseServerTime(), 1700000000);

    // The game server the reply named; the login connection goes.
    connectEvents.clear();
    ASSERT_TRUE(
        hub->connectGameServer(server->enterip.c_str(), server->enterport, MakeDelegate(&connects, &Calls::onCall)));
    // connected() speaks for the new connection because connectEvents was emptied before
    // connecting. With the login port's success still last in the list, this wait would end at
    // once.
    ASSERT_TRUE(stepUntil([&] { return connected(); }));
    EXPECT_EQ(hub->loginClient, nullptr);

    GameHallManager* hallManager = GameHallManager::getInstance();
    ASSERT_EQ(hallManager->onReqPresenceHall(qv::req_presence_hall::ACT_HALL_IN, presence.make()), 1);
    ASSERT_TRUE(stepUntil([&] { return !presence.args.empty(); }));
    ASSERT_NE(user->getGameUserdata(), nullptr);
    EXPECT_EQ(user->getGameUserdata()->nickname, "Guest");
    EXPECT_EQ(user->gameServerId, 9301);
    EXPECT_EQ(hallManager->getAnnouncement(), "Welcome to the hall.");
    EXPECT_EQ(hallManager->getConfs().size(), 2u);
    EXPECT_EQ(hallManager->getGameInfo(), nullptr);

    ASSERT_EQ(hallManager->onReqHall(hall.make()), 1);
    ASSERT_TRUE(stepUntil([&] { return !hall.args.empty(); }));
    ASSERT_NE(hallManager->getModelById(51), nullptr);
    EXPECT_EQ(hallManager->getModelById(51)->teammember, 2);

    // In the hall: ten seconds of frames are not yet above ten; the next frame beats.
    hub->heartBeat->activate();
    // Twenty frames of 0.5 s add up to exactly 10.0 s, since 0.5 has no rounding error in binary.
    // The limit has to be passed, not reached, so the beat is due on the 21st frame, at 10.5 s.
    for (int i = 0; i < 20; ++i) director()->step(0.5f);
    // The condition never holds, so this runs for its full 100 ms and a beat sent too early has
    // time to reach the peer. The result is ignored because a timeout is what is wanted.
    stepUntil([] { return false; }, 0.0f, 100);
    EXPECT_TRUE(peer.requests("qv.req_heart").empty());
    director()->step(0.5f);
    // Waiting with a dt of 0 keeps the heart-beat's time still; a second beat would break the
    // exact request list below.
    ASSERT_TRUE(stepUntil([&] { return !peer.requests("qv.req_heart").empty(); }, 0.0f));
    // The reply is looked for in frames(), which records both directions, while requests() lists
    // what the client sent.
    ASSERT_TRUE(stepUntil(
        [&] {
            for (const qvpeer::FrameRecord& f : peer.frames()) {
                if (!f.fromClient && f.typeName == "qv.rsp_heart") return true;
            }
            return false;
        },
        0.0f));

    // Comparing with an empty vector instead of asking empty() makes a failure print the problems
    // themselves.
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
    const std::vector<qvpeer::FrameRecord> requests = peer.requests();
    std::vector<std::string> seen;
    for (const qvpeer::FrameRecord& f : requests)
        seen.push_back(std::string(qvpeer::roleName(f.role)) + " " + f.typeName);
    // This pins the number and order of the requests, so the fixed indexes 0 to 4 used below are
    // in range and mean what they say. It has to stay an ASSERT.
    ASSERT_EQ(seen, (std::vector<std::string>{"login qv.req_register", "login qv.req_login",
                                              "game qv.req_presence_hall", "game qv.req_hall", "game qv.req_heart"}));
    for (size_t i = 0; i < requests.size(); ++i) {
        const qvpeer::FrameHeader& h = requests[i].header;
        SCOPED_TRACE(requests[i].typeName);
        // Login port frames use cipher mode 1; frames on the game port, sent once the login reply
        // has brought the session key, use mode 2.
        EXPECT_EQ(h.cipherMode, requests[i].role == Role::Login ? 1 : 2);
        // The header follows the login state: user id and selected server are 0 on the login port
        // and 10001 and 12 afterwards.
        EXPECT_EQ(h.userId, requests[i].role == Role::Login ? 0 : 10001);
        // The target stays 9300 in all five frames, although gameServerId became 9301 with the
        // hall entry; the two are separate values.
        EXPECT_EQ(h.targetServerId, 9300);
        EXPECT_EQ(h.selectedServer, requests[i].role == Role::Login ? 0 : 12);
        if (i > 0) {
            // The sequence is not restarted per connection: request 2, the first on the game port,
            // continues from request 1 on the login port. Request 0 has no predecessor to compare
            // with.
            EXPECT_EQ(h.sequence, requests[i - 1].header.sequence + 1);
        }
    }

    const auto reg = parsed<qv::req_register>(requests[0]);
    EXPECT_EQ(reg.platid(), 1);
    EXPECT_EQ(reg.apkver(), 1001);
    const auto login = parsed<qv::req_login>(requests[1]);
    EXPECT_EQ(login.username(), "guest10001");
    EXPECT_EQ(login.pwd(), "p4ss-10001");
    EXPECT_EQ(login.platid(), 1);
    EXPECT_EQ(login.loginsdk(), 1);
    EXPECT_EQ(login.realsdk(), 1);
    EXPECT_EQ(login.languageid(), hub->languageId);
    const auto enter = parsed<qv::req_presence_hall>(requests[2]);
    EXPECT_EQ(enter.userid(), 10001);
    EXPECT_EQ(enter.action(), qv::req_presence_hall::ACT_HALL_IN);
    EXPECT_EQ(enter.platid(), 1);
    EXPECT_EQ(enter.loginsdk(), 1);
    EXPECT_EQ(parsed<qv::req_hall>(requests[3]).userid(), 10001);
    EXPECT_EQ(parsed<qv::req_heart>(requests[4]).userid(), 10001);
}

TEST_F(LoginFlowTest, TheTestServersStoredPairIsWhatALoginWithoutNameSends)
{
    // The pair has to be stored and loaded, and isTestServer set, before login() runs, because the
    // null name and password below leave login() to find them itself.
    settings()->setStringForKey("UserName_test", "tester");
    host::CredentialStore::shared()->store("PassWord_test", "t3st-pass");
    user->loadUserDefault();
    user->isTestServer = true;
    user->setLastAccountType(ACCOUNT_PASSWORD);
    connects.then = [&](void* p) { connectEvents.push_back(static_cast<GameSocketNotifyParam*>(p)->event); };
    connectLogin();

    Calls loggedIn;
    // The values 2 and 3 differ so that swapped arguments would show; the test above passes 1 for
    // both.
    ASSERT_EQ(user->login(loggedIn.make(), nullptr, nullptr, 2, 3), 1);
    ASSERT_TRUE(stepUntil([&] { return !loggedIn.args.empty(); }));
    const std::vector<qvpeer::FrameRecord> logins = peer.requests("qv.req_login");
    ASSERT_EQ(logins.size(), 1u);
    const auto sent = parsed<qv::req_login>(logins[0]);
    EXPECT_EQ(sent.username(), "tester");
    EXPECT_EQ(sent.pwd(), "t3st-pass");
    EXPECT_EQ(sent.loginsdk(), 2);
    EXPECT_EQ(sent.realsdk(), 3);
    // The reply's pair lands in the test pair and its keys only.
    EXPECT_EQ(settings()->getStringForKey("UserName_test"), "guest10001");
    EXPECT_EQ(secret("PassWord_test"), "p4ss-10001");
    EXPECT_EQ(settings()->getStringForKey("UserName"), "");
    EXPECT_EQ(secret("PassWord"), "<none>");
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}

// The peer's checks are only worth something if a broken frame fails them.
TEST_F(LoginFlowTest, ThePeerFlagsFramesThatBreakTheFormat)
{
    // A plain socket bypasses the hub, so the test decides which bytes arrive, in which order and
    // under which key.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(peer.port(Role::Game)));
    ::inet_pton(AF_INET, "127.0.0.1", &addr.sin_addr);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);

    qv::req_login login;
    login.set_username("someone");
    qv::req_heart heart;
    heart.set_userid(5);
    // Writes a well-formed frame in the given cipher mode under a made-up key. The cases below
    // spoil the finished bytes or choose a mode or message that does not fit.
    auto frame = [](const google::protobuf::MessageLite& msg, int mode) {
        std::vector<char> out;
        GameFrameWriter::Fields fields;
        fields.serverTime = 77;
        const char key[8] = {'n', 'o', 't', 'g', 'i', 'v', 'e', 'n'};
        GameFrameWriter::write(msg, mode, fields, key, out);
        return std::string(out.begin(), out.end());
    };
    // The problem is a piece of text to look for in the peer's finding; an empty one means that
    // the frame has to pass.
    struct Case {
        std::string frame;
        std::string problem;
    };
    // The order matters. The heart frame appears twice: before the valid login it fails for want
    // of a session key, after it because it was written under a different key.
    std::vector<Case> cases;
    cases.push_back({frame(heart, 2), "cipher mode 2 before a session key was handed out"});
    cases.push_back({frame(login, 1), ""});  // its reply hands out the session key
    cases.push_back({frame(heart, 2), "payload does not parse as qv.req_heart"});  // under another key
    std::string badCrc = frame(login, 1);
    // Flipping one bit of a stored checksum byte is sure to make it differ from the right value.
    badCrc[GameFrame::kChecksum] ^= 1;
    cases.push_back({badCrc, "header checksum does not match"});
    std::string badConstant = frame(login, 1);
    badConstant[GameFrame::kConstantField] = 11;
    cases.push_back({badConstant, "constant 11 is not 10"});
    cases.push_back({frame(login, 0), "cipher mode 0 where qv.req_login takes 1"});
    qv::req_login partial;  // its required user name is missing
    cases.push_back({frame(partial, 1), "qv.req_login lacks required fields: username"});

    // One connection carries all the frames, so they arrive in the order sent and seen[i] below
    // belongs to cases[i].
    for (const Case& c : cases)
        ASSERT_EQ(::send(fd, c.frame.data(), c.frame.size(), 0), static_cast<ssize_t>(c.frame.size()));
    // Rejected frames are recorded as requests too, so the peer's count reaches all seven cases.
    ASSERT_TRUE(stepUntil([&] { return peer.requests().size() == cases.size(); }));
    const std::vector<qvpeer::FrameRecord> seen = peer.requests();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        if (cases[i].problem.empty()) {
            EXPECT_EQ(seen[i].problem, "");
        } else {
            EXPECT_NE(seen[i].problem.find(cases[i].problem), std::string::npos) << seen[i].problem;
        }
    }
    // One finding per broken frame: seven cases less the one valid login makes six.
    EXPECT_EQ(peer.problems().size(), cases.size() - 1);
    ::close(fd);
}

TEST_F(LoginFlowTest, TheUpdateServerOffersNoUpdate)
{
    connects.then = [&](void* p) { connectEvents.push_back(static_cast<GameSocketNotifyParam*>(p)->event); };
    ASSERT_TRUE(
        hub->connectUpdateServer("127.0.0.1", peer.port(Role::Update), MakeDelegate(&connects, &Calls::onCall)));
    ASSERT_TRUE(stepUntil([&] { return connected(); }));
    Calls replies;
    // No real result is -1 here, so the 0 expected below shows that the handler ran and read the
    // reply.
    int result = -1;
    replies.then = [&](void* p) { result = static_cast<qv::rsp_update*>(p)->result(); };
    // The handler is registered before the request goes out, so the reply finds it in place.
    hub->regMsgHandler("qv.rsp_update", MakeDelegate(&replies, &Calls::onCall));
    qv::req_update check;
    check.set_platid(1);
    check.set_channel("loopback");
    check.set_imsi("");
    check.set_iccid("");
    check.set_apkver(1001);
    check.set_resver(1);
    ASSERT_EQ(hub->sendMessage(1, false, &check), 1);
    ASSERT_TRUE(stepUntil([&] { return !replies.args.empty(); }));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(peer.requests("qv.req_update").size(), 1u);
    EXPECT_EQ(peer.problems(), std::vector<std::string>{});
}
