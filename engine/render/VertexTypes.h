// Vertex and quad layouts shared by sprites, labels, atlases and particles: 24-byte vertices
// (position x, y, z floats; colour RGBA bytes; texture u, v floats), quads of four vertices
// in the order top-left, bottom-left, top-right, bottom-right, drawn as two triangles.
#pragma once

#include <cstdint>

#include "engine/base/Color.h"

namespace engine {

struct V3F_C4B_T2F {
    float x = 0, y = 0, z = 0;
    Color4B color{255, 255, 255, 255};
    float u = 0, v = 0;
};
static_assert(sizeof(V3F_C4B_T2F) == 24, "the vertex layout is part of the GL contract");

struct V3F_C4B_T2F_Quad {
    V3F_C4B_T2F tl;
    V3F_C4B_T2F bl;
    V3F_C4B_T2F tr;
    V3F_C4B_T2F br;
};

// Indices of quad q: 4q, 4q+1, 4q+2, 4q+3, 4q+2, 4q+1.
inline void fillQuadIndices(uint16_t* indices, int quadCount)
{
    for (int q = 0; q < quadCount; ++q) {
        uint16_t base = static_cast<uint16_t>(q * 4);
        uint16_t* i = indices + q * 6;
        i[0] = base;
        i[1] = static_cast<uint16_t>(base + 1);
        i[2] = static_cast<uint16_t>(base + 2);
        i[3] = static_cast<uint16_t>(base + 3);
        i[4] = static_cast<uint16_t>(base + 2);
        i[5] = static_cast<uint16_t>(base + 1);
    }
}

}  // namespace engine
