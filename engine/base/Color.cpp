/*
 * Converts colours between bytes and floats, defines the named constants and works out vertex
 * colours. Bytes become floats by dividing by 255, and toByte() reverses that with rounding, so a
 * byte colour survives the round trip unchanged.
 */
#include "engine/base/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamps before scaling, as a value outside 0 to 1 wouldn't fit the byte; 0.5 becomes 127.5 and
// rounds to 128.
uint8_t toByte(float v)
{
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}

Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

Color4F::Color4F(const Color4B& c) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}

Color4F::Color4F(const Color3B& c, float aa) : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(aa) {}

Color4B vertexColor(const Color3B& c, uint8_t opacity, bool premultiplied)
{
    if (!premultiplied) return Color4B(c, opacity);
    // The product is formed in int, so it can't overflow a byte, and the division drops the
    // fraction: 200 at opacity 128 is 25600 / 255, giving 100.
    return Color4B(static_cast<uint8_t>(c.r * opacity / 255), static_cast<uint8_t>(c.g * opacity / 255),
                   static_cast<uint8_t>(c.b * opacity / 255), opacity);
}

const Color3B Color3B::WHITE(255, 255, 255);
const Color3B Color3B::BLACK(0, 0, 0);
const Color3B Color3B::RED(255, 0, 0);
const Color3B Color3B::GREEN(0, 255, 0);
const Color3B Color3B::BLUE(0, 0, 255);
const Color3B Color3B::YELLOW(255, 255, 0);
const Color3B Color3B::GRAY(166, 166, 166);

const Color4B Color4B::WHITE(255, 255, 255, 255);
const Color4B Color4B::BLACK(0, 0, 0, 255);
const Color4B Color4B::RED(255, 0, 0, 255);
const Color4B Color4B::GREEN(0, 255, 0, 255);
const Color4B Color4B::BLUE(0, 0, 255, 255);

const Color4F Color4F::WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Color4F Color4F::BLACK(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace engine
