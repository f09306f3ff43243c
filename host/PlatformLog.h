// The platform log that the Java bridges write to under a tag; on the desktop it goes to the engine's log.
#pragma once

namespace host {

// Priorities as the platform numbers them.
enum LogPriority { kLogVerbose = 2, kLogDebug = 3, kLogInfo = 4, kLogWarn = 5, kLogError = 6 };

// Writes one line "<P>/<tag>: <text>", with P the priority's letter (I for kLogInfo).
void platformLog(int priority, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

}  // namespace host
