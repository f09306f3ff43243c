// The payload cipher against OpenSSL's DES-ECB on the same buffers: MB/s per payload size, and a
// ratio measured in one interleaved loop (above 1 means faster than OpenSSL).
#include "core/GameDes.h"

#include <benchmark/benchmark.h>

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Buffers {
    explicit Buffers(size_t size) : in(size), out(size)
    {
        std::mt19937 rng(7);
        for (char& c : in) c = static_cast<char>(rng());
        for (char& c : key) c = static_cast<char>(rng());
    }
    std::vector<char> in, out;
    char key[8];
};

// What a frame writer does with each payload: one key schedule, then every block.
void gameDes(Buffers& b)
{
    GameDes::DesEncrypt(b.in.data(), static_cast<int>(b.in.size()), b.key, b.out.data(),
                        static_cast<int>(b.out.size()));
}

void openSslDes(Buffers& b)
{
    DES_cblock key;
    std::memcpy(key, b.key, 8);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&key, &schedule);
    for (size_t i = 0; i < b.in.size(); i += 8) {
        DES_ecb_encrypt(reinterpret_cast<const_DES_cblock*>(b.in.data() + i),
                        reinterpret_cast<DES_cblock*>(b.out.data() + i), &schedule, DES_ENCRYPT);
    }
}

void BM_GameDes(benchmark::State& state)
{
    Buffers b(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        gameDes(b);
        benchmark::DoNotOptimize(b.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_OpenSslDes(benchmark::State& state)
{
    Buffers b(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        openSslDes(b);
        benchmark::DoNotOptimize(b.out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// Both ciphers in alternating batches, so both see the same machine load; reports the MB/s of each
// and their ratio.
void BM_GameDesVsOpenSsl(benchmark::State& state)
{
    Buffers b(static_cast<size_t>(state.range(0)));
    const int batch = static_cast<int>(std::max<int64_t>(1, 65536 / state.range(0)));
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, theirs{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) gameDes(b);
        benchmark::ClobberMemory();
        auto t1 = Clock::now();
        for (int i = 0; i < batch; ++i) openSslDes(b);
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        ours += t1 - t0;
        theirs += t2 - t1;
    }
    const double bytes = double(state.iterations()) * batch * double(state.range(0));
    const double oursSec = std::chrono::duration<double>(ours).count();
    const double theirsSec = std::chrono::duration<double>(theirs).count();
    state.counters["GameDes_MBps"] = bytes / oursSec / 1e6;
    state.counters["OpenSSL_MBps"] = bytes / theirsSec / 1e6;
    state.counters["ratio"] = theirsSec / oursSec;
}

}  // namespace

BENCHMARK(BM_GameDes)->Arg(8)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_OpenSslDes)->Arg(8)->Arg(64)->Arg(1024)->Arg(16384);
BENCHMARK(BM_GameDesVsOpenSsl)->Arg(8)->Arg(64)->Arg(1024)->Arg(16384);
