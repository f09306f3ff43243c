// The shader every particle draw uses, shared by emitters, effects and batch effects.
#pragma once

#include "engine/base/AffineTransform.h"

namespace particlegl {

// Makes the position-texture-colour program current with `transform` as its model-view; false (and
// a log line) when the program cache has none.
bool useProgram(const engine::AffineTransform& transform);

}  // namespace particlegl
