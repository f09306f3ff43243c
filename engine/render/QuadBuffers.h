// GL buffers for quads of V3F_C4B_T2F vertices, as the renderer's batches, atlases and particles
// draw them. Main thread, with a current context.
#pragma once

#include "engine/render/GLHeaders.h"

namespace engine {

// Fills index buffer `ibo` with the indices of `quadCount` quads and sizes vertex buffer `vbo` for as
// many quads (contents undefined, dynamic). Leaves `vbo` bound.
void setupQuadBuffers(GLuint vbo, GLuint ibo, int quadCount);

// Enables the position, colour and texture coordinate attributes and points them into the bound
// vertex buffer, laid out as V3F_C4B_T2F.
void pointQuadVertexAttribs();

}  // namespace engine
