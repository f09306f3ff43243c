/*
 * Formats a message into a fixed buffer and passes it to the engine's log with its priority letter
 * and tag.
 */
#include "host/PlatformLog.h"

#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>

namespace host {

void platformLog(int priority, const char* tag, const char* format, ...)
{
    static const char kLetters[] = "??VDIWEF";
    char letter = priority >= 0 && priority < 8 ? kLetters[priority] : '?';
    // Holds 1023 characters plus the terminator; longer text is cut.
    char text[1024];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (n < 0) text[0] = '\0';
    engine::log("%c/%s: %s", letter, tag ? tag : "", text);
}

}  // namespace host
