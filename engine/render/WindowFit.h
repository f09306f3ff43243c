// Fitting a window into the part of the screen it may use.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

// `wanted` when it fits inside `area`; else `wanted` scaled down uniformly (its shape kept) to the
// largest whole-pixel size that fits, at least 1 x 1. An empty `area` (unknown) leaves it as it is.
Size fitWindowInside(const Size& wanted, const Size& area);

}  // namespace engine
