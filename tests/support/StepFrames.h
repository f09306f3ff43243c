// Drives the director's frames while a test waits for a reply, a download or a timer.
#pragma once

#include <functional>

namespace testsupport {

// Steps the director (`dt` seconds a frame, 1 ms apart) until `done` holds or `timeoutMs` passes;
// whether `done` held at the end.
bool stepFramesUntil(const std::function<bool()>& done, int timeoutMs, float dt = 0.016f);

}  // namespace testsupport
