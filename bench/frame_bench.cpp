// The framing's cost per message: writing a request frame against serialising the bare message, and
// cutting, parsing and dispatching received frames against parsing the bare payloads.
#include "core/GameDelegate.h"
#include "core/GameDelegateMap.h"
#include "core/GameFrame.h"
#include "core/GameFrameWriter.h"
#include "core/GameMessage.h"
#include "core/GameMessagePool.h"
#include "core/GameMsgDecoder.h"
#include "core/GameServerClock.h"
#include "engine/Log.h"
#include "net/SocketBuffer.h"

#include <benchmark/benchmark.h>

#include "msg_chat.pb.h"
#include "msg_heart.pb.h"
#include "msg_quorregister.pb.h"

#include <string>
#include <vector>

namespace {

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

// A stream of chat pushes, as a server sends them.
struct Stream {
    Stream()
    {
        qv::rsp_chat chat;
        chat.set_uid(777);
        qv::obj_chat* line = chat.add_obj();
        line->set_fromuid(1234);
        line->set_touid(777);
        line->set_msg("see you in the next battle");
        GameFrameWriter::Fields fields;
        fields.serverTime = 1000;
        std::vector<char> frame;
        GameFrameWriter::write(chat, 0, fields, nullptr, frame);
        for (int i = 0; i < kFrames; ++i) bytes.insert(bytes.end(), frame.begin(), frame.end());
        payload.assign(frame.begin() + GameFrame::kHeaderSize,
                       frame.begin() + GameFrame::kHeaderSize +
                           GameFrame::read16(frame.data() + GameFrame::kPayloadLength));
    }
    std::vector<char> bytes;
    std::string payload;
};

class Sink {
public:
    bool onChat(void*)
    {
        ++count;
        return true;
    }
    long long count = 0;
};

void BM_DecodeParseDispatch(benchmark::State& state)
{
    static bool quiet = (engine::setLogSink([](const std::string&) {}), true);
    (void)quiet;
    Stream stream;
    GameMessagePool pool;
    pool.initPrototype();
    GameServerClock clock;
    GameMsgDecoder decoder(&pool, &clock);
    GameDelegateMap handlers;
    Sink sink;
    handlers.set("qv.rsp_chat", MakeDelegate(&sink, &Sink::onChat));
    SocketBuffer buffer(static_cast<int>(stream.bytes.size()));
    for (auto _ : state) {
        buffer.append(stream.bytes.data(), static_cast<int>(stream.bytes.size()));
        while (decoder.decode(&buffer) == SocketMsgDecoder::DECODE_FRAME) {}
        while (SocketMsg* msg = decoder.popMsg()) {
            GameMessage* message = static_cast<GameMessage*>(msg);
            for (int i = 0; i < message->getMsgCount(); ++i) {
                handlers.invoke(message->getMsg(i)->GetTypeName(), message->getMsg(i));
            }
            delete message;
        }
    }
    if (sink.count != state.iterations() * kFrames) state.SkipWithError("frames lost");
    state.SetItemsProcessed(state.iterations() * kFrames);
}

void BM_ParseBare(benchmark::State& state)
{
    Stream stream;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            qv::rsp_chat chat;
            chat.ParseFromArray(stream.payload.data(), static_cast<int>(stream.payload.size()));
            benchmark::DoNotOptimize(chat);
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}

}  // namespace

BENCHMARK(BM_WriteFrame)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK(BM_SerializeBare);
BENCHMARK(BM_DecodeParseDispatch);
BENCHMARK(BM_ParseBare);
