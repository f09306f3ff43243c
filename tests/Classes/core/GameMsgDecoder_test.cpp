/*
 * Tests how GameMsgDecoder turns received bytes into queued messages, and the helpers it relies
 * on. Bytes are appended to a SocketBuffer and decode is called until it wants more or fails; a
 * whole frame sets the server clock, is parsed into a message of the type its id names, and waits
 * for popMsg. A popped message is either deleted or given back through recycleMsg, after which the
 * next frame of that type may be parsed into it. The pool's initPrototype must have run first, or
 * no type can be created. Spares, clock and pool are also tested alone.
 */
#include "core/GameMsgDecoder.h"

#include "core/GameFrame.h"
#include "core/GameMessage.h"
#include "core/GameMessagePool.h"
#include "core/GameMessageSpares.h"
#include "core/GameServerClock.h"
#include "engine/base/Clock.h"
#include "engine/base/ManualClock.h"
#include "net/SocketBuffer.h"
#include "proto/QuorProtoMgr.h"

#include <gtest/gtest.h>

#include "Classes/core/ServerFrame.h"
#include "support/LogCapture.h"

#include "msg_chat.pb.h"
#include "msg_commtip.pb.h"
#include "msg_heart.pb.h"
#include "msg_npc.pb.h"
#include "msg_quorregister.pb.h"

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// A received frame as a server sends it: plain payload, the given id and server time.
std::string serverFrame(const google::protobuf::MessageLite& msg, int serverTime = 1000)
{
    return coretest::serverFrame(msg, serverTime);
}

// Takes the frame by value and changes only the id, so the payload need not match the type the id
// names.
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
    // The decoder is handed pointers to the pool and the clock, so both are declared before it.
    GameMsgDecoderTest() : decoder(&pool, &serverClock) { pool.initPrototype(); }
    ~GameMsgDecoderTest() override { engine::setClock(nullptr); }

    // Feeds `bytes`, then decodes as the network thread does; returns the decode results.
    std::vector<int> feed(const std::string& bytes)
    {
        buffer.append(bytes.data(), static_cast<int>(bytes.size()));
        std::vector<int> results;
        // A result other than a whole frame ends the loop: after DECODE_NEED_MORE the buffer still
        // holds the partial frame, and going on would not finish. Those bytes stay for the next
        // call.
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
            // The message is deleted here and not handed back, so tests that drain this way give
            // the decoder nothing to reuse.
            std::unique_ptr<GameMessage> message(static_cast<GameMessage*>(m));
            names.push_back(message->getMsgCount() ? message->getMsg(0)->GetTypeName() : "");
        }
        return names;
    }

    engine::ManualClock manual{100.0, 0};
    // Members are initialised in the order they are declared, so the comma expression installs the
    // manual clock before serverClock is built. The value itself is just true.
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
    // 40 of the 41 bytes are there now: the header is complete, but the payload, 7 bytes padded to
    // 8, still lacks its last one.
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
    // A frame of 41 bytes has room for 8 payload bytes after the header, so a length of 9 cannot
    // be right.
    const Case cases[] = {
        {"total below the header", 32, 0},   {"zero total", 0, 0},
        {"negative total", -41, 3},          {"total above 4 MiB", GameFrame::kMaxFrameSize + 1, 3},
        {"payload beyond the total", 41, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LogCapture log;
        // Bytes left over from the case before would otherwise be read as the start of this frame.
        buffer.clear();
        // A whole, good frame is the base, so only the two overwritten length fields can cause the
        // error.
        std::string frame = tipFrame("x");
        GameFrame::write32(&frame[0], static_cast<uint32_t>(c.total));
        GameFrame::write16(&frame[GameFrame::kPayloadLength], c.payload);
        EXPECT_EQ(feed(frame), (std::vector<int>{ERR}));
        EXPECT_EQ(log.count("GameMsgDecoder: broken frame"), 1);
        EXPECT_TRUE(drain().empty());
    }
    // The largest frame allowed is only waited for (its length field holds the low 16 bits).
    buffer.clear();
    std::string big = tipFrame("x");
    GameFrame::write32(&big[0], GameFrame::kMaxFrameSize);
    // 4 MiB less the 33-byte header is 4,194,271, of which the field can hold the low 16 bits,
    // 65,503.
    GameFrame::write16(&big[GameFrame::kPayloadLength],
                       static_cast<uint16_t>((GameFrame::kMaxFrameSize - GameFrame::kHeaderSize) & 0xFFFF));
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
        // A frame without a usable message still counts as DECODE_FRAME and is taken off the
        // buffer, so the heart behind it is found at the right place.
        EXPECT_EQ(feed(c.frame + serverFrame(heart, 77)), (std::vector<int>{F, F}));
        // The frame's place in the queue is kept by a message whose count is 0.
        EXPECT_EQ(drain(), (std::vector<std::string>{"", "qv.rsp_heart"}));
        if (c.logged) {
            EXPECT_EQ(log.count(c.logged), 1);
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
    // The frames that yield nothing carry the time 1000 and the good ones behind them 77, so the
    // latest whole frame decides.
    EXPECT_EQ(serverClock.getPreciseServerTime(), 77);
}

// The tip text of a popped message that parsed.
std::string tipOf(const GameMessage& message)
{
    return message.getMsgCount() ? static_cast<const qv::rsp_commtip*>(message.getMsg(0))->tip() : "<none>";
}

TEST_F(GameMsgDecoderTest, AMessageHeldBackStaysWholeWhileLaterOnesOfItsTypeAreReused)
{
    feed(tipFrame("held") + tipFrame("two") + tipFrame("three"));
    // Popped but not handed back, so the decoder must not parse into it until recycleMsg.
    GameMessage* held = static_cast<GameMessage*>(decoder.popMsg());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(tipOf(*held), "held");
    // The later ones are parsed, handed back and parsed into again while the first is still out.
    for (int round = 0; round < 3; ++round) {
        if (round > 0) feed(tipFrame("round " + std::to_string(round)) + tipFrame("more"));
        // Each tip is handed back as soon as it is read, so the following rounds may parse into
        // the same objects.
        while (SocketMsg* m = decoder.popMsg()) {
            auto* message = static_cast<GameMessage*>(m);
            EXPECT_NE(tipOf(*message), "held");
            decoder.recycleMsg(message);
        }
    }
    EXPECT_EQ(tipOf(*held), "held");
    decoder.recycleMsg(held);
    // The held message may itself be the one parsed into now, and must then give the new text.
    feed(tipFrame("after"));
    GameMessage* next = static_cast<GameMessage*>(decoder.popMsg());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(tipOf(*next), "after");
    decoder.recycleMsg(next);
}

TEST_F(GameMsgDecoderTest, AReusedMessageKeepsNothingOfTheFrameBefore)
{
    auto line = [](qv::rsp_chat& chat, int from, const char* text) {
        qv::obj_chat* added = chat.add_obj();
        added->set_fromuid(from);
        added->set_touid(7);
        added->set_msg(text);
    };
    qv::rsp_chat two;
    two.set_uid(7);
    line(two, 1, "first line, long enough to need its own storage");
    line(two, 2, "second line");
    qv::rsp_chat one;
    one.set_uid(8);
    line(one, 3, "");
    // The replies alternate between two rows with texts and one row with an empty text, so rows or
    // characters left from the larger one would show in the smaller.
    for (const qv::rsp_chat* sent : {&two, &one, &two, &one}) {
        feed(serverFrame(*sent));
        auto* message = static_cast<GameMessage*>(decoder.popMsg());
        ASSERT_NE(message, nullptr);
        ASSERT_EQ(message->getMsgCount(), 1);
        const auto& got = *static_cast<const qv::rsp_chat*>(message->getMsg(0));
        EXPECT_EQ(got.SerializeAsString(), sent->SerializeAsString());
        decoder.recycleMsg(message);
    }
    // A payload that fails to parse into a reused message yields nothing, and the next one is whole.
    std::string broken = serverFrame(two);
    broken[GameFrame::kHeaderSize] = '\xff';  // a field tag of no wire type
    testsupport::LogCapture log;
    // A parse that fails may leave part of its payload in the message, and the whole frame after
    // it must show no trace of that.
    feed(broken + serverFrame(one) + broken + serverFrame(two));
    EXPECT_EQ(drain(), (std::vector<std::string>{"", "qv.rsp_chat", "", "qv.rsp_chat"}));
    EXPECT_EQ(log.count("qv.rsp_chat of"), 2);
    feed(serverFrame(one));
    auto* last = static_cast<GameMessage*>(decoder.popMsg());
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->getMsgCount(), 1);
    EXPECT_EQ(last->getMsg(0)->SerializeAsString(), one.SerializeAsString());
    decoder.recycleMsg(last);
}

// A server's frame around a payload of any size: the payload-length field holds only the low 16 bits.
std::string longServerFrame(const google::protobuf::MessageLite& msg)
{
    const std::string payload = msg.SerializeAsString();
    // Rounds up to whole blocks: 65,537 becomes 65,544, and a multiple of 8 stays as it is.
    const size_t padded = (payload.size() + 7) / 8 * 8;
    // The mode and checksum bytes stay zero, as the payload goes out plain.
    std::string frame(GameFrame::kHeaderSize, '\0');
    GameFrame::write32(&frame[GameFrame::kTotalLength], static_cast<uint32_t>(GameFrame::kHeaderSize + padded));
    GameFrame::write16(&frame[GameFrame::kConstantField], GameFrame::kConstant);
    GameFrame::write32(&frame[GameFrame::kServerTime], 1000);
    GameFrame::write16(&frame[GameFrame::kMessageId],
                       static_cast<uint16_t>(QuorProtoMgr::getProtoIndex(msg.GetTypeName().c_str())));
    GameFrame::write16(&frame[GameFrame::kPayloadLength], static_cast<uint16_t>(payload.size() & 0xFFFF));
    frame += payload;
    frame.resize(GameFrame::kHeaderSize + padded, '\0');
    return frame;
}

// A tip whose serialised size is exactly `size` bytes (at least 2): a tag, the length's varint, the text.
qv::rsp_commtip tipOfSize(size_t size)
{
    // The length's varint takes space from the text, so each width is tried until the text left
    // over needs just that width. For 65,537 bytes the width is 3 and the text 65,533. Some sizes
    // have no answer: at 130, width 1 leaves 128 characters, which need 2, and width 2 leaves 127,
    // which need 1.
    for (size_t varint = 1; varint <= 4; ++varint) {
        const size_t text = size - 1 - varint;
        if (varint == (text < 128 ? 1u : text < 16384 ? 2u : text < 2097152 ? 3u : 4u)) {
            qv::rsp_commtip tip;
            tip.set_tip(std::string(text, 't'));
            return tip;
        }
    }
    ADD_FAILURE() << "no tip of " << size << " bytes";
    return qv::rsp_commtip();
}

TEST_F(GameMsgDecoderTest, PayloadsOfAnySizeUpToTheFrameBoundArriveWhole)
{
    // The largest payload of the largest frame the transport takes.
    const size_t bound = (GameFrame::kMaxFrameSize - GameFrame::kHeaderSize) / 8 * 8;
    // The sizes sit around the point where the 16-bit field wraps: 65,535 is written as it is,
    // 65,536 as 0 and 65,537 as 1, so from there on the total length is needed to tell the size.
    // The bound is 4,194,264, the last multiple of 8 that fits behind the header.
    for (size_t size : {size_t(0), size_t(65535), size_t(65536), size_t(65537), size_t(300000), bound}) {
        SCOPED_TRACE(size);
        buffer.clear();
        std::unique_ptr<google::protobuf::MessageLite> sent;
        if (size == 0) {
            // tipOfSize starts at 2 bytes, so the empty payload comes from a message with no field
            // set.
            sent = std::make_unique<qv::rsp_heart>();
        } else {
            sent = std::make_unique<qv::rsp_commtip>(tipOfSize(size));
        }
        ASSERT_EQ(sent->ByteSizeLong(), size);
        // Split in two reads, as a long reply arrives.
        const std::string frame = longServerFrame(*sent);
        EXPECT_EQ(feed(frame.substr(0, frame.size() / 2)), (std::vector<int>{MORE}));
        EXPECT_EQ(feed(frame.substr(frame.size() / 2)), (std::vector<int>{F}));
        EXPECT_EQ(buffer.length(), 0);
        std::unique_ptr<GameMessage> got(static_cast<GameMessage*>(decoder.popMsg()));
        ASSERT_TRUE(got);
        ASSERT_EQ(got->getMsgCount(), 1);
        EXPECT_EQ(got->getMsg(0)->SerializeAsString(), sent->SerializeAsString());
    }
}

TEST_F(GameMsgDecoderTest, ALongPayloadWhoseLowBitsDisagreeWithTheTotalClosesTheStream)
{
    // 65,537 bytes pad to 65,544: only 65,537 to 65,544 fit the total, and of those only 65,537 has
    // the field's low bits; a field that names no length in that range is a broken header.
    const std::string good = longServerFrame(tipOfSize(65537));
    // The field comes out as 9, 65,529, 100 and 0, while the lengths 65,537 to 65,544 have the low
    // bits 1 to 8.
    for (int field : {65537 + 8, 65537 - 8, 100, 0}) {
        SCOPED_TRACE(field);
        buffer.clear();
        std::string frame = good;
        GameFrame::write16(&frame[GameFrame::kPayloadLength], static_cast<uint16_t>(field & 0xFFFF));
        testsupport::LogCapture log;
        EXPECT_EQ(feed(frame), (std::vector<int>{ERR}));
        EXPECT_EQ(log.count("GameMsgDecoder: broken frame"), 1);
        EXPECT_TRUE(drain().empty());
    }
}

TEST_F(GameMsgDecoderTest, AReusedLargeMessageKeepsNothingOfTheFrameBefore)
{
    // Table replies of tens of kilobytes, far past a small push, so the message kept for reuse holds
    // many rows, long texts and fields the next reply does not set.
    auto table = [](int rows, size_t textBytes, bool full) {
        qv::rsp_npc msg;
        msg.set_userid(7);
        if (full) msg.set_updatetime(1700000000);
        for (int i = 0; i < rows; ++i) {
            qv::obj_npc* row = msg.add_npcs();
            row->set_npcid(1000 + i);
            // A bare row carries its id only, so a name or a flag found in it must come from an
            // earlier reply.
            if (!full) continue;
            row->set_npcname(std::string(textBytes, static_cast<char>('a' + i % 26)));
            row->set_desc("blocks movement");
            row->set_cancross(i % 2 == 0);
            row->set_delaytime(i);
        }
        return msg;
    };
    const qv::rsp_npc large = table(400, 100, true);
    const qv::rsp_npc bare = table(3, 0, false);
    const qv::rsp_npc none = table(0, 0, false);
    // Guards the test's own premise: 400 names of 100 characters alone make 40,000 bytes.
    ASSERT_GT(large.ByteSizeLong(), 40000u);
    // The order makes the reused message shrink, grow again, empty and fill, and ends with two
    // large replies in a row.
    for (const qv::rsp_npc* sent : {&large, &bare, &large, &none, &large, &large}) {
        feed(serverFrame(*sent));
        auto* message = static_cast<GameMessage*>(decoder.popMsg());
        ASSERT_NE(message, nullptr);
        ASSERT_EQ(message->getMsgCount(), 1);
        const auto& got = *static_cast<const qv::rsp_npc*>(message->getMsg(0));
        EXPECT_EQ(got.has_updatetime(), sent->has_updatetime());
        ASSERT_EQ(got.npcs_size(), sent->npcs_size());
        if (got.npcs_size() > 0) {
            EXPECT_EQ(got.npcs(0).has_npcname(), sent->npcs(0).has_npcname());
        }
        EXPECT_EQ(got.SerializeAsString(), sent->SerializeAsString());
        decoder.recycleMsg(message);
    }
}

TEST(GameMessageSpares, KeepsOneMessagePerTypeWithinAByteBudget)
{
    using Spare = std::unique_ptr<google::protobuf::MessageLite>;
    const size_t budget = GameMessageSpares::kKeptBudget;
    GameMessageSpares spares;
    // A reply larger than any small push is kept while the budget has room.
    auto* big = new qv::rsp_chat();
    spares.give(1, big, budget - 100);
    EXPECT_EQ(spares.keptBytes(), budget - 100);
    // A second one of the same type, or one that would pass the budget, is deleted.
    spares.give(1, new qv::rsp_chat(), 10);
    // 101 would bring the sum to budget + 1 and is refused; the 100 of the next call fill it
    // exactly and are kept.
    spares.give(2, new qv::rsp_commtip(), 101);
    spares.give(3, new qv::rsp_heart(), 100);
    EXPECT_EQ(spares.keptBytes(), budget);
    EXPECT_EQ(Spare(spares.take(2)), nullptr);
    // Taking one back frees its share for another type.
    Spare taken(spares.take(1));
    // The same object comes back, not a copy of it.
    EXPECT_EQ(taken.get(), big);
    EXPECT_EQ(spares.keptBytes(), 100u);
    // Type 2 was refused above, so its place is free, and with 100 bytes still kept for type 3
    // this fits exactly.
    spares.give(2, new qv::rsp_commtip(), budget - 100);
    EXPECT_EQ(spares.keptBytes(), budget);
    EXPECT_NE(Spare(spares.take(2)), nullptr);
    EXPECT_NE(Spare(spares.take(3)), nullptr);
    EXPECT_EQ(spares.keptBytes(), 0u);
    // Ids outside the table are never kept.
    spares.give(-1, new qv::rsp_heart(), 1);
    // With -1 above, this covers the ids just outside both ends of the table.
    spares.give(QuorProtoMgr::kProtoCount, new qv::rsp_heart(), 1);
    EXPECT_EQ(spares.keptBytes(), 0u);
    EXPECT_EQ(Spare(spares.take(-1)), nullptr);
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
    // Whole seconds are counted, rounded down: 4.9 s after the frame is still 104.
    EXPECT_EQ(clock.getPreciseServerTime(), 104);
    manual.advance(0.1);
    EXPECT_EQ(clock.getPreciseServerTime(), 105);
    manual.setWallMilliseconds(0);  // the user moves the date: no effect
    EXPECT_EQ(clock.getPreciseServerTime(), 105);
    // The clock is a local of this test, so it must be uninstalled before it goes.
    engine::setClock(nullptr);
}

// Every type the client can receive, in the order they are registered.
const char* const kReceivable[] = {
    "qv.rsp_articles",
    "qv.rsp_my_articles",
    "qv.rsp_npc",
    "qv.rsp_spirit",
    "qv.rsp_my_spirite",
    "qv.rsp_free_spirite",
    "qv.rsp_active_skill",
    "qv.rsp_passive_skill",
    "qv.rsp_gift_skill",
    "qv.rsp_moveskill_info",
    "qv.rsp_skill_effect",
    "qv.rsp_upstar_conf",
    "qv.rsp_spirite_upstar",
    "qv.rsp_heart",
    "qv.rsp_register",
    "qv.rsp_login",
    "qv.rsp_confstring",
    "qv.rsp_presence_hall",
    "qv.rsp_hall",
    "qv.rsp_gameserver",
    "qv.rsp_account_relogin",
    "qv.rsp_appserverdown",
    "qv.rsp_change_nick",
    "qv.rsp_commtip",
    "qv.rsp_match_game",
    "qv.rsp_cancel_match",
    "qv.rsp_notiry_match_success",
    "qv.rsp_chose_room",
    "qv.rsp_presenceout_game",
    "qv.rsp_chose_spirite",
    "qv.rsp_goto_battle",
    "qv.rsp_wait_goto_battle",
    "qv.rsp_chose_info",
    "qv.rsp_fight_scene",
    "qv.rsp_notify_move",
    "qv.rsp_notify_skill",
    "qv.rsp_notify_trigger_effect",
    "qv.rsp_revise_time",
    "qv.rsp_fight_result",
    "qv.rsp_fight_rank",
    "qv.rsp_norify_moveskill",
    "qv.rsp_re_connect",
    "qv.rsp_change_skill_direction",
    "qv.rsp_stop_moveskill",
    "qv.rsp_fight_tip",
    "qv.rsp_fight_ping",
    "qv.rsp_change_flog",
    "qv.rsp_shop",
    "qv.rsp_buy_shopitem",
    "qv.rsp_my_friend",
    "qv.rsp_opt_friend",
    "qv.rsp_near_player",
    "qv.rsp_opt_teamroom",
    "qv.rsp_teamroom",
    "qv.rsp_invite_game",
    "qv.rsp_beinvite_game",
    "qv.rsp_chat",
    "qv.rsp_world_chat",
    "qv.rsp_chat_content",
    "qv.rsp_mail",
    "qv.rsp_opt_mail",
    "qv.obj_user",
    "qv.rsp_grade",
    "qv.rsp_head",
    "qv.rsp_myhead",
    "qv.rsp_change_head",
    "qv.rsp_rank",
    "qv.rsp_spirite_rank",
    "qv.rsp_spirite_star_rank",
    "qv.rsp_flog_rank",
    "qv.rsp_login_prize",
    "qv.rsp_open_login_prize",
    "qv.rsp_charge_list",
    "qv.rsp_mycharge",
    "qv.rsp_charge_order",
    "qv.rsp_checkin",
    "qv.rsp_mycheckin",
    "qv.rsp_myguidelist",
    "qv.rsp_season_award",
    "qv.rsp_cdkey_award",
    "qv.rsp_update",
    "qv.rsp_share_finish",
    "qv.rsp_server_restart",
    "qv.rsp_gain_item",
    "qv.rsp_myseven",
    "qv.rsp_take_seven_award",
    "qv.rsp_my_task",
    "qv.rsp_task_award",
    "qv.rsp_task_active_award",
    "qv.rsp_level_award",
    "qv.rsp_take_level_award",
};

TEST(GameMessagePool, RegistersTheReceivableTypes)
{
    GameMessagePool pool;
    // The pool starts out empty: before initPrototype even a receivable type gives null.
    EXPECT_EQ(pool.CreateMessageLite("qv.rsp_login"), nullptr);
    pool.initPrototype();
    // Each of the list, and nothing else.
    EXPECT_EQ(pool.size(), static_cast<int>(std::size(kReceivable)));
    // With the sizes equal, finding each listed name leaves no room for a type that is not listed.
    for (const char* name : kReceivable) {
        std::unique_ptr<google::protobuf::MessageLite> msg(pool.CreateMessageLite(name));
        ASSERT_NE(msg, nullptr) << name;
        EXPECT_EQ(msg->GetTypeName(), name);
    }
    // This type has an id in the table but is not registered, the case the decoder passes over
    // without a log line.
    EXPECT_EQ(pool.CreateMessageLite("qv.rsp_attr_effect"), nullptr);
    EXPECT_EQ(pool.CreateMessageLite("qv.req_login"), nullptr);
    // A null prototype is passed over and the size stays the same.
    pool.appendPrototype(nullptr);
    EXPECT_EQ(pool.size(), static_cast<int>(std::size(kReceivable)));
}
