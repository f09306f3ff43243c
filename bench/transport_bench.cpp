// Frames per second through the transport: a loopback peer streams small frames, the network thread
// reads and decodes them, a main loop stepped as fast as it can drains them. The reference reads and
// decodes the same stream on one thread with blocking reads, without the transport.
#include "net/SocketBuffer.h"
#include "net/SocketClient.h"
#include "net/SocketClientHandler.h"
#include "net/SocketNetwork.h"

#include <benchmark/benchmark.h>

#include "Classes/net/LoopbackPeer.h"
#include "Classes/net/TestFrameDecoder.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr int kFramesPerBatch = 20000;
constexpr int kPayloadBytes = 40;

// Sends one batch of frames each time it is asked, from a thread of its own.
class Streamer {
public:
    Streamer()
    {
        for (int i = 0; i < kFramesPerBatch; ++i) m_batch += nettest::frame(std::string(kPayloadBytes, 'f'));
    }
    ~Streamer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_cv.notify_one();
        if (m_thread.joinable()) m_thread.join();
    }

    nettest::LoopbackPeer& peer() { return m_peer; }

    void start()
    {
        m_thread = std::thread([this] {
            for (;;) {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_cv.wait(lock, [this] { return m_quit || m_requests > 0; });
                if (m_quit) return;
                --m_requests;
                lock.unlock();
                if (!m_peer.sendAll(m_batch)) return;
            }
        });
    }

    void requestBatch()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_requests;
        }
        m_cv.notify_one();
    }

private:
    nettest::LoopbackPeer m_peer;
    std::string m_batch;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    int m_requests = 0;
    bool m_quit = false;
};

class CountingHandler : public SocketClientHandler {
public:
    void onError(SocketClient*, int) override { failed = true; }
    void onConnect(SocketClient*) override { connected = true; }
    void onHandler(SocketClient* client) override
    {
        while (SocketMsg* msg = client->getDecoder()->popMsg()) {
            ++frames;
            delete msg;
        }
    }
    void onClose(SocketClient*) override { failed = true; }

    long long frames = 0;
    bool connected = false;
    bool failed = false;
};

void BM_TransportFrames(benchmark::State& state)
{
    Streamer streamer;
    SocketNetwork network;
    CountingHandler handler;
    SocketClient* client = network.createSocket(new nettest::TestFrameDecoder(), &handler);
    if (client->connect("127.0.0.1", streamer.peer().port(), 5) < 0 || !streamer.peer().accept()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    while (!handler.connected && !handler.failed) network.update(0.016f);
    streamer.start();

    long long target = 0;
    for (auto _ : state) {
        target += kFramesPerBatch;
        streamer.requestBatch();
        while (handler.frames < target && !handler.failed) network.update(0.016f);
        if (handler.failed) {
            state.SkipWithError("connection lost");
            break;
        }
    }
    state.SetItemsProcessed(handler.frames);
    state.SetBytesProcessed(handler.frames * (kPayloadBytes + 4));
    client->close();
    network.destroySocket(client);
    client->release();
}

// The reference: the same stream read with blocking reads and decoded on the reading thread.
void BM_RawReadFrames(benchmark::State& state)
{
    Streamer streamer;
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(streamer.peer().port()));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || !streamer.peer().accept()) {
        state.SkipWithError("no loopback connection");
        ::close(fd);
        return;
    }
    streamer.start();
    nettest::TestFrameDecoder decoder;
    SocketBuffer buffer(32768);
    long long frames = 0, target = 0;
    for (auto _ : state) {
        target += kFramesPerBatch;
        streamer.requestBatch();
        while (frames < target) {
            if (buffer.read(fd, 1 << 20) <= 0) {
                state.SkipWithError("connection lost");
                break;
            }
            while (decoder.decode(&buffer) == SocketMsgDecoder::DECODE_FRAME) {}
            while (SocketMsg* msg = decoder.popMsg()) {
                ++frames;
                delete msg;
            }
        }
    }
    state.SetItemsProcessed(frames);
    state.SetBytesProcessed(frames * (kPayloadBytes + 4));
    ::close(fd);
}

}  // namespace

BENCHMARK(BM_TransportFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawReadFrames)->Unit(benchmark::kMillisecond)->UseRealTime();
