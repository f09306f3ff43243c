// Frames per second through the transport: a loopback peer streams small frames, the network thread
// reads and decodes them, a main loop stepped as fast as it can drains them. The reference reads and
// decodes the same stream on one thread with blocking reads, without the transport; both run
// interleaved in one benchmark, which reports their ratio.
#include "net/SocketBuffer.h"
#include "net/SocketClient.h"
#include "net/SocketClientHandler.h"
#include "net/SocketNetwork.h"

#include <benchmark/benchmark.h>

#include "BenchClock.h"

#include "Classes/net/LoopbackPeer.h"
#include "Classes/net/TestFrameDecoder.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace {

using benchclock::threadSeconds;
using benchclock::wallSeconds;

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

// The transport side: a client of the network, drained by a main loop stepped as fast as it can.
class TransportSide {
public:
    bool open()
    {
        client = network.createSocket(new nettest::TestFrameDecoder(), &handler);
        if (client->connect("127.0.0.1", streamer.peer().port(), 5) < 0 || !streamer.peer().accept()) return false;
        while (!handler.connected && !handler.failed) network.update(0.016f);
        streamer.start();
        return !handler.failed;
    }
    ~TransportSide()
    {
        if (!client) return;
        client->close();
        network.destroySocket(client);
        client->release();
    }
    // One batch through; false when the connection was lost.
    bool batch()
    {
        target += kFramesPerBatch;
        streamer.requestBatch();
        while (handler.frames < target && !handler.failed) network.update(0.016f);
        return !handler.failed;
    }
    long long frames() const { return handler.frames; }

private:
    Streamer streamer;
    SocketNetwork network;
    CountingHandler handler;
    SocketClient* client = nullptr;
    long long target = 0;
};

// The reference: the same stream read with blocking reads and decoded on the reading thread.
class RawSide {
public:
    bool open()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(streamer.peer().port()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || !streamer.peer().accept())
            return false;
        streamer.start();
        return true;
    }
    ~RawSide()
    {
        if (fd >= 0) ::close(fd);
    }
    bool batch()
    {
        target += kFramesPerBatch;
        streamer.requestBatch();
        while (count < target) {
            if (buffer.read(fd, 1 << 20) <= 0) return false;
            while (decoder.decode(&buffer) == SocketMsgDecoder::DECODE_FRAME) {}
            while (SocketMsg* msg = decoder.popMsg()) {
                ++count;
                delete msg;
            }
        }
        return true;
    }
    long long frames() const { return count; }

private:
    Streamer streamer;
    int fd = -1;
    nettest::TestFrameDecoder decoder;
    SocketBuffer buffer{32768};
    long long count = 0, target = 0;
};

// Both sides interleaved, a batch each per iteration, in wall time (the transport's work is on two
// threads): frames a second of each and their time ratio ("ratio", above 1 means the transport is slower).
void BM_TransportAgainstRawRead(benchmark::State& state)
{
    TransportSide transport;
    RawSide raw;
    if (!transport.open() || !raw.open()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    double transportSeconds = 0, rawSeconds = 0;
    for (auto _ : state) {
        const double start = wallSeconds();
        const bool transported = transport.batch();
        const double middle = wallSeconds();
        const bool read = raw.batch();
        const double end = wallSeconds();
        if (!transported || !read) {
            state.SkipWithError("connection lost");
            break;
        }
        transportSeconds += middle - start;
        rawSeconds += end - middle;
    }
    state.counters["transport_frames_per_s"] = transportSeconds > 0 ? transport.frames() / transportSeconds : 0;
    state.counters["raw_frames_per_s"] = rawSeconds > 0 ? raw.frames() / rawSeconds : 0;
    state.counters["ratio"] = rawSeconds > 0 ? transportSeconds / rawSeconds : 0;
    state.SetItemsProcessed(transport.frames() + raw.frames());
}

}  // namespace

BENCHMARK(BM_TransportAgainstRawRead)->Unit(benchmark::kMillisecond)->UseRealTime();
