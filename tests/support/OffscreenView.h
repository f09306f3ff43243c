// The offscreen GL view a test or benchmark program draws on: contexts are costly and GL objects
// belong to the context that made them, so one serves the whole program.
#pragma once

#include "engine/render/GLViewOffscreen.h"

namespace testsupport {

// The program's offscreen view, made on the first call (default context attributes, `name`,
// width x height) and held to the end; later calls return it as it is. Null when no offscreen context
// can be made.
engine::GLViewOffscreen* sharedOffscreenView(const char* name, int width, int height);

}  // namespace testsupport
