// Quad index and vertex buffers and their attribute layout.
#include "engine/render/QuadBuffers.h"

#include <cstddef>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/VertexTypes.h"

namespace engine {

// Sixteen-bit indices reach 65536 vertices, so at four vertices a quad quadCount must not exceed
// 16384. The index buffer is bound by a direct GL call and stays bound on return, like the vertex
// buffer.
void setupQuadBuffers(GLuint vbo, GLuint ibo, int quadCount)
{
    std::vector<uint16_t> indices(static_cast<size_t>(quadCount) * 6);
    fillQuadIndices(indices.data(), quadCount);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    GLStateCache::bindVertexBuffer(vbo);
    // A null pointer only reserves the storage; the vertices come later through glBufferSubData,
    // as in Renderer::flush().
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F_Quad) * quadCount), nullptr,
                 GL_DYNAMIC_DRAW);
}

void pointQuadVertexAttribs()
{
    // The vertex buffer must be bound before this call, since each pointer below records the
    // buffer bound at that moment.
    GLStateCache::enableVertexAttribs(GLStateCache::VERTEX_ATTRIB_FLAG_POS_COLOR_TEX);
    const GLsizei stride = sizeof(V3F_C4B_T2F);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, x)));
    // GL_TRUE scales the colour bytes to 0..1, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, color)));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V3F_C4B_T2F, u)));
}

}  // namespace engine
