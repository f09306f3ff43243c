/*
 * Formats a message into a fixed buffer, strips trailing line breaks and passes the line to the
 * sink, or to stderr when no sink is set.
 */
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}

LogSink& logSink()
{
    static LogSink sink;
    return sink;
}

}  // namespace

void log(const char* format, ...)
{
    char buffer[2048];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0) return;
    // vsnprintf returns the length the full text needs: for 3000 characters n is 3000, but only
    // 2047 were stored.
    std::string line(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();

    // Held while the sink runs, so a sink must not call log() or setLogSink(): the mutex is not
    // recursive.
    std::lock_guard<std::mutex> lock(logMutex());
    if (logSink()) {
        logSink()(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void setLogSink(LogSink sink)
{
    std::lock_guard<std::mutex> lock(logMutex());
    logSink() = std::move(sink);
}

}  // namespace engine
