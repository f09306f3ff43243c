// Drives the director's frames while a test waits for a reply, a download or a timer.
#pragma once

#include <functional>

namespace testsupport {

// Steps the director (`dt` seconds a frame) on the current TestClock (a plain one, settled on the
// client's transport alone, when none is alive) until `done` holds or `timeoutMs` of test time has
// passed; whether `done` held at the end.
bool stepFramesUntil(const std::function<bool()>& done, int timeoutMs, float dt = 0.016f);

}  // namespace testsupport
