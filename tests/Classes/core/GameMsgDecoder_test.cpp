#include "core/GameMsgDecoder.h"

#include "core/GameFrame.h"
#include "core/GameMessage.h"
#include "core/GameMessagePool.h"
#include "core/GameServerClock.h"
#include "engine/base/Clock.h"
#include "engine/base/ManualClock.h"
#include "net/SocketBuffer.h"

#include <gtest/gtest.h>

#include "Classes/core/ServerFrame.h"
#include "support/LogCapture.h"

#include "msg_commtip.pb.h"
#include "msg_heart.pb.h"
#include "msg_quorregister.pb.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// A received frame as a server sends it: plain payload, the given id and server time.
std::string serverFrame(const google::protobuf::MessageLite& msg, int serverTime = 1000)
{
    return coretest::serverFrame(msg, serverTime);
}

std::string withId(std::string frame, uint16_t id)
{
    GameFrame::write16(&frame[GameFrame::kMessageId], id);
    return frame;
}

std::string tipFrame(const std::string& tip, int serverTime = 1000)
{
    qv::rsp_commtip msg;
    msg.set_tip(tip);
    return serverFrame(msg, serverTime);
}

class GameMsgDecoderTest : public ::testing::Test {
protected:
    GameMsgDecoderTest() : decoder(&pool, &serverClock) { pool.initPrototype(); }
    ~GameMsgDecoderTest() override { engine::setClock(nullptr); }

    // Feeds `bytes`, then decodes as the network thread does; returns the decode results.
    std::vector<int> feed(const std::string& bytes)
    {
        buffer.append(bytes.data(), static_cast<int>(bytes.size()));
        std::vector<int> results;
        while (buffer.length() > 0) {
            int rc = decoder.decode(&buffer);
            results.push_back(rc);
            if (rc != SocketMsgDecoder::DECODE_FRAME) break;
        }
        return results;
    }

    // The type names of the decoded frames ("" for a frame that yielded nothing).
    std::vector<std::string> drain()
    {
        std::vector<std::string> names;
        while (SocketMsg* m = decoder.popMsg()) {
            std::unique_ptr<GameMessage> message(static_cast<GameMessage*>(m));
            names.push_back(message->getMsgCount() ? message->getMsg(0)->GetTypeName() : "");
        }
        return names;
    }

    engine::ManualClock manual{100.0, 0};
    bool installed = (engine::setClock(&manual), true);
    GameServerClock serverClock;
    GameMessagePool pool;
    GameMsgDecoder decoder;
    SocketBuffer buffer;
};

constexpr int F = SocketMsgDecoder::DECODE_FRAME;
constexpr int MORE = SocketMsgDecoder::DECODE_NEED_MORE;
constexpr int ERR = SocketMsgDecoder::DECODE_ERROR;

}  // namespace

TEST_F(GameMsgDecoderTest, CutsWholeFramesInOrderAndWaitsForSplitOnes)
{
    EXPECT_EQ(feed(tipFrame("one") + tipFrame("two")), (std::vector<int>{F, F}));
    EXPECT_EQ(buffer.length(), 0);
    EXPECT_EQ(drain(), (std::vector<std::string>{"qv.rsp_commtip", "qv.rsp_commtip"}));

    const std::string split = tipFrame("split", 4242);
    EXPECT_EQ(feed(split.substr(0, 20)), (std::vector<int>{MORE}));  // not even a header
    EXPECT_EQ(feed(split.substr(20, 20)), (std::vector<int>{MORE}));
    EXPECT_TRUE(drain().empty());
    EXPECT_EQ(feed(split.substr(40)), (std::vector<int>{F}));
    EXPECT_EQ(drain(), (std::vector<std::string>{"qv.rsp_commtip"}));
    EXPECT_EQ(serverClock.getPreciseServerTime(), 4242);
}

TEST_F(GameMsgDecoderTest, BrokenLengthsCloseTheStream)
{
    struct Case {
        const char* name;
        int32_t total;
        uint16_t payload;
    };
    const Case cases[] = {
        {"total below the header", 32, 0},   {"zero total", 0, 0},
        {"negative total", -41, 3},          {"total above 4 MiB", GameFrame::kMaxFrameSize + 1, 3},
        {"payload beyond the total", 41, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        buffer.clear();
        std::string frame = tipFrame("x");
        GameFrame::write32(&frame[0], static_cast<uint32_t>(c.total));
        GameFrame::write16(&frame[GameFrame::kPayloadLength], c.payload);
        EXPECT_EQ(feed(frame), (std::vector<int>{ERR}));
        EXPECT_EQ(log.count("GameMsgDecoder: broken frame"), 1);
        EXPECT_TRUE(drain().empty());
    }
    // The largest frame allowed is only waited for.
    buffer.clear();
    std::string big = tipFrame("x");
    GameFrame::write32(&big[0], GameFrame::kMaxFrameSize);
    EXPECT_EQ(feed(big), (std::vector<int>{MORE}));
}

TEST_F(GameMsgDecoderTest, FramesThatYieldNothingAreConsumedAndTheStreamGoesOn)
{
    qv::rsp_heart heart;
    heart.set_userid(5);
    std::string unparsable = tipFrame("not a login");
    GameFrame::write16(&unparsable[GameFrame::kMessageId], 3);  // rsp_login, whose required field is missing
    struct Case {
        const char* name;
        std::string frame;
        const char* logged;
    };
    const Case cases[] = {
        {"id outside the table", withId(serverFrame(heart), 180), "nProtoMsgId = 180 is not exit"},
        {"id 65535", withId(serverFrame(heart), 65535), "nProtoMsgId = 65535 is not exit"},
        {"payload that fails to parse", unparsable, "qv.rsp_login of"},
        {"type with an id but no prototype", withId(serverFrame(heart), 39), nullptr},  // rsp_attr_effect
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        EXPECT_EQ(feed(c.frame + serverFrame(heart, 77)), (std::vector<int>{F, F}));
        EXPECT_EQ(drain(), (std::vector<std::string>{"", "qv.rsp_heart"}));
        if (c.logged) {
            EXPECT_EQ(log.count(c.logged), 1);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
    EXPECT_EQ(serverClock.getPreciseServerTime(), 77);
}

TEST(GameServerClock, AdvancesWithTheMonotonicClockOnly)
{
    engine::ManualClock manual(50.0, 1700000000000);
    engine::setClock(&manual);
    GameServerClock clock;
    EXPECT_EQ(clock.getPreciseServerTime(), 1700000000);  // the local time until a frame arrives
    clock.setServerTime(100);
    EXPECT_EQ(clock.getPreciseServerTime(), 100);
    manual.advance(4.9);
    EXPECT_EQ(clock.getPreciseServerTime(), 104);
    manual.advance(0.1);
    EXPECT_EQ(clock.getPreciseServerTime(), 105);
    manual.setWallMilliseconds(0);  // the user moves the date: no effect
    EXPECT_EQ(clock.getPreciseServerTime(), 105);
    engine::setClock(nullptr);
}

TEST(GameMessagePool, RegistersTheReceivableTypes)
{
    GameMessagePool pool;
    EXPECT_EQ(pool.CreateMessageLite("qv.rsp_login"), nullptr);
    pool.initPrototype();
    EXPECT_EQ(pool.size(), 91);
    for (const char* name : {"qv.rsp_login", "qv.obj_user", "qv.rsp_take_level_award", "qv.rsp_heart"}) {
        std::unique_ptr<google::protobuf::MessageLite> msg(pool.CreateMessageLite(name));
        ASSERT_NE(msg, nullptr) << name;
        EXPECT_EQ(msg->GetTypeName(), name);
    }
    EXPECT_EQ(pool.CreateMessageLite("qv.rsp_attr_effect"), nullptr);
    EXPECT_EQ(pool.CreateMessageLite("qv.req_login"), nullptr);
    pool.appendPrototype(nullptr);
    EXPECT_EQ(pool.size(), 91);
}
