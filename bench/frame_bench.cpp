// The framing's cost per message: writing a request frame against serialising the bare message, and
// the receive path (cutting frames, parsing, dispatching to a typed handler, recycling) against the
// careful bare parse: one message kept for the whole run, cleared and parsed into for every payload.
// The receive comparisons run both sides interleaved in every iteration, timed in thread CPU time, and
// report the ratio they are judged by as the counter "ratio" (goal: at most 1.3).
#include "core/GameDelegate.h"
#include "core/GameFrame.h"
#include "core/GameFrameWriter.h"
#include "core/GameHandlerTable.h"
#include "core/GameMessage.h"
#include "core/GameMessagePool.h"
#include "core/GameMessageType.h"
#include "core/GameMsgDecoder.h"
#include "core/GameServerClock.h"
#include "engine/Log.h"
#include "net/SocketBuffer.h"

#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include "msg_chat.pb.h"
#include "msg_fight.pb.h"
#include "msg_npc.pb.h"
#include "msg_quorregister.pb.h"

#include <string>
#include <vector>

namespace {

using benchclock::threadSeconds;
using benchclock::wallSeconds;

constexpr int kFrames = 1000;
const char kSessionKey[8] = {1, 2, 3, 4, 5, 6, 7, 8};

qv::req_login sampleLogin()
{
    qv::req_login login;
    login.set_username("player_0123456789");
    login.set_pwd("a-password-of-some-length");
    login.set_apkver(131);
    login.set_imei("866123456789012");
    login.set_platid(3);
    login.set_languageid(0);
    return login;
}

void BM_WriteFrame(benchmark::State& state)
{
    const qv::req_login login = sampleLogin();
    std::vector<char> frame;
    GameFrameWriter::Fields fields;
    fields.userId = 777;
    fields.targetServerId = 9300;
    for (auto _ : state) {
        ++fields.sequence;
        GameFrameWriter::write(login, static_cast<int>(state.range(0)), fields, kSessionKey, frame);
        benchmark::DoNotOptimize(frame.data());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_SerializeBare(benchmark::State& state)
{
    const qv::req_login login = sampleLogin();
    std::vector<char> out(login.ByteSizeLong());
    for (auto _ : state) {
        login.SerializeToArray(out.data(), static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// The replies measured: what a server sends often (a chat push, a scene push of ten fighters) and
// table replies of 30 and 300 rows.
qv::rsp_chat chatPush()
{
    qv::rsp_chat chat;
    chat.set_uid(777);
    qv::obj_chat* line = chat.add_obj();
    line->set_fromuid(1234);
    line->set_touid(777);
    line->set_msg("see you in the next battle");
    return chat;
}

qv::rsp_npc tableReply(int rows)
{
    qv::rsp_npc reply;
    reply.set_userid(777);
    reply.set_updatetime(1700000000);
    for (int i = 0; i < rows; ++i) {
        qv::obj_npc* npc = reply.add_npcs();
        npc->set_npcid(1000 + i);
        npc->set_npcname("stone pillar " + std::to_string(i));
        npc->set_desc("blocks movement and shots; stands in the middle of the map");
        npc->set_npctype(i % 4);
        npc->set_figure(2000 + i);
        npc->set_cancross(i % 2 == 0);
        npc->set_volumetype(1);
        npc->set_long_(80 + i);
        npc->set_wide(40 + i);
        npc->set_skilleffect(300 + i);
        npc->set_delaytime(i * 10);
    }
    return reply;
}

qv::rsp_fight_scene scenePush()
{
    qv::rsp_fight_scene scene;
    scene.set_info(1);
    scene.set_endtime(180000);
    scene.set_synchtime(123456);
    for (int i = 0; i < 10; ++i) {
        qv::obj_fightuser* member = scene.add_members();
        member->set_userid(5000 + i);
        member->set_opt(1);
        member->set_teammate(i % 2);
        member->set_nickname("fighter" + std::to_string(i));
        member->set_score(100 * i);
        qv::obj_fight_spirite* sprite = member->mutable_objspirite();
        sprite->set_spiriteid(1001 + i);
        sprite->set_blood(900 - i * 10);
        sprite->set_maxblood(1000);
        sprite->set_speed(300);
        sprite->set_view(600);
        sprite->set_status(0);
        sprite->set_ptx(1000 + 37 * i);
        sprite->set_pty(800 + 53 * i);
        for (int s = 0; s < 3; ++s) {
            qv::obj_skill_cd* cd = sprite->add_objskill();
            cd->set_skillid(100101 + s);
            cd->set_cdstate(s % 2);
            cd->set_cd(1500);
        }
    }
    return scene;
}

// A read of `frames` frames of `message`, as a server sends them (the payload in the clear, as every
// received frame is), and the bare payload.
template <class Message> struct Stream {
    Stream(const Message& message, int frames)
    {
        GameFrameWriter::Fields fields;
        fields.serverTime = 1000;
        std::vector<char> frame;
        // A message too large for one frame gives none: the stream stays empty.
        if (!GameFrameWriter::write(message, 0, fields, nullptr, frame) || frame.size() < GameFrame::kHeaderSize)
            return;
        for (int i = 0; i < frames; ++i) bytes.insert(bytes.end(), frame.begin(), frame.end());
        payload.assign(frame.begin() + GameFrame::kHeaderSize,
                       frame.begin() + GameFrame::kHeaderSize +
                           GameFrame::read16(frame.data() + GameFrame::kPayloadLength));
    }
    std::vector<char> bytes;
    std::string payload;
};

template <class Message> class Sink {
public:
    bool onMessage(const Message& message)
    {
        ++count;
        benchmark::DoNotOptimize(&message);
        return true;
    }
    long long count = 0;
};

// Both sides, interleaved: the receive path as the hub runs it (decode on the reading thread's side,
// then the drain: parse, dispatch by wire id, recycle), and the bare parse of each payload into one
// reused message. `frames` frames a side per iteration.
template <class Message> void receiveAgainstBare(benchmark::State& state, const Message& message, int frames)
{
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    Stream<Message> stream(message, frames);
    if (stream.bytes.empty()) {
        state.SkipWithError("the message does not fit one frame");
        return;
    }
    GameMessagePool pool;
    pool.initPrototype();
    GameServerClock clock;
    GameMsgDecoder decoder(&pool, &clock);
    GameHandlerTable handlers;
    Sink<Message> sink;
    handlers.set(messageTypeName<Message>(), MakeDelegate(&sink, &Sink<Message>::onMessage));
    SocketBuffer buffer(static_cast<int>(stream.bytes.size()));
    Message bare;
    double pathSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const double start = threadSeconds();
        buffer.append(stream.bytes.data(), static_cast<int>(stream.bytes.size()));
        while (decoder.decode(&buffer) == SocketMsgDecoder::DECODE_FRAME) {}
        while (SocketMsg* msg = decoder.popMsg()) {
            GameMessage* received = static_cast<GameMessage*>(msg);
            if (google::protobuf::MessageLite* parsed = received->getMsg(0))
                handlers.invoke(received->typeId(), parsed);
            decoder.recycleMsg(received);
        }
        const double middle = threadSeconds();
        for (int i = 0; i < frames; ++i) {
            bare.Clear();
            bare.ParseFromArray(stream.payload.data(), static_cast<int>(stream.payload.size()));
            benchmark::DoNotOptimize(bare);
        }
        const double end = threadSeconds();
        pathSeconds += middle - start;
        bareSeconds += end - middle;
    }
    if (sink.count != state.iterations() * frames) state.SkipWithError("frames lost");
    const double perSide = static_cast<double>(state.iterations()) * frames;
    state.counters["path_ns"] = pathSeconds / perSide * 1e9;
    state.counters["bare_ns"] = bareSeconds / perSide * 1e9;
    state.counters["ratio"] = bareSeconds > 0 ? pathSeconds / bareSeconds : 0;
    state.counters["payload_bytes"] = static_cast<double>(stream.payload.size());
    state.SetItemsProcessed(state.iterations() * frames);
}

void BM_ReceiveChatPush(benchmark::State& state)
{
    receiveAgainstBare(state, chatPush(), kFrames);
}

void BM_ReceiveScenePushOfTenFighters(benchmark::State& state)
{
    receiveAgainstBare(state, scenePush(), kFrames / 10);
}

// Table replies of about 1, 30 and 64 KB (near the largest payload a frame's 16-bit length holds).
void BM_ReceiveTableReply(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    receiveAgainstBare(state, tableReply(rows), rows >= 300 ? 10 : 100);
}

}  // namespace

BENCHMARK(BM_WriteFrame)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_SerializeBare);
BENCHMARK(BM_ReceiveChatPush);
BENCHMARK(BM_ReceiveScenePushOfTenFighters);
BENCHMARK(BM_ReceiveTableReply)->Arg(10)->Arg(300)->Arg(630);
