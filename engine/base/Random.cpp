#include "engine/base/Random.h"

#include <random>

namespace engine {
namespace {

std::mt19937& source()
{
    static std::mt19937 generator(std::random_device{}());
    return generator;
}

}  // namespace

float random01()
{
    // 24 random bits fill a float's mantissa exactly, so the result can never round up to 1.
    return static_cast<float>(source()() >> 8) * (1.0f / 16777216.0f);
}

void seedRandom(uint32_t seed)
{
    source().seed(seed);
}

}  // namespace engine
