// The engine's seedable random source.
#pragma once

#include <cstdint>

namespace engine {

// A uniformly distributed float in [0, 1) from the shared source.
float random01();
// Restarts the shared source from `seed`, so a sequence can be replayed.
void seedRandom(uint32_t seed);

}  // namespace engine
