// The engine's log: printf-style, one line per call, to stderr. Safe from any thread.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Writes one line. A trailing newline in the text is not doubled.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Tests capture log lines with a sink; an empty sink restores stderr. The sink
// receives each line without its trailing newline and may be called from any thread.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);

}  // namespace engine
