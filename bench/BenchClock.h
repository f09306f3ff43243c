// What the benchmarks share to time a path against its reference in the same iterations: the thread's
// CPU clock (time the loaded machine gives to other work counts on neither side), a monotonic wall
// clock, and the counters of such a pair.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>

namespace benchclock {

inline double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double wallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The mean of each side per iteration as "<ours>_<unit>" and "<reference>_<unit>" (`scale` turns
// seconds into the unit), and their ratio as "ratio".
inline void reportPair(benchmark::State& state, const std::string& ours, double oursSeconds,
                       const std::string& reference, double referenceSeconds, double scale, const std::string& unit)
{
    const double n = static_cast<double>(state.iterations());
    state.counters[ours + "_" + unit] = oursSeconds / n * scale;
    state.counters[reference + "_" + unit] = referenceSeconds / n * scale;
    state.counters["ratio"] = referenceSeconds > 0 ? oursSeconds / referenceSeconds : 0;
}

}  // namespace benchclock
