// Colour value types: 8-bit RGB and RGBA, and float RGBA in [0, 1].
#pragma once

#include <cstdint>

namespace engine {

// Holds three plain colour types that default to white, opaque where they have an alpha, and
// convert into one another. The early declarations let a type name a later one in its
// constructors. One-argument conversions are explicit, so a change of precision or a lost alpha
// has to be written out. Equality compares the channels exactly, for floats too.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t rr, uint8_t gg, uint8_t bb) : r(rr), g(gg), b(bb) {}
    // Drops the alpha without scaling the channels by it.
    explicit Color3B(const Color4B& c);

    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }

    // Only declared here, since the type is still incomplete inside its own body; Color.cpp
    // defines the values.
    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B GRAY;
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t rr, uint8_t gg, uint8_t bb, uint8_t aa) : r(rr), g(gg), b(bb), a(aa) {}
    Color4B(const Color3B& c, uint8_t aa) : r(c.r), g(c.g), b(c.b), a(aa) {}
    // Float channels are clamped to 0 to 1 and rounded to the nearest byte.
    explicit Color4B(const Color4F& c);

    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
    static const Color4B RED;
    static const Color4B GREEN;
    static const Color4B BLUE;
};

struct Color4F {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color4F() = default;
    // Stores the values as given, even outside 0 to 1; the limit is applied on conversion to
    // Color4B.
    constexpr Color4F(float rr, float gg, float bb, float aa) : r(rr), g(gg), b(bb), a(aa) {}
    explicit Color4F(const Color4B& c);
    Color4F(const Color3B& c, float aa);

    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4F& o) const { return !(*this == o); }

    static const Color4F WHITE;
    static const Color4F BLACK;
};

// The vertex colour of a node shown in `color` at `opacity`; with `premultiplied` (textures whose
// alpha is premultiplied) the channels are scaled by the opacity too.
Color4B vertexColor(const Color3B& color, uint8_t opacity, bool premultiplied);

}  // namespace engine
