// Remembers the GL state the engine last set (program, bound texture, blend function, enabled
// vertex attributes, projection) so that repeated settings cost no GL call. Main thread only;
// invalidate() after anything outside the cache touched that state or the context changed.
#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/Mat4.h"

namespace engine {

class GLStateCache {
public:
    // Vertex attribute flags for enableVertexAttribs.
    enum : unsigned { VERTEX_ATTRIB_FLAG_POSITION = 1, VERTEX_ATTRIB_FLAG_COLOR = 2, VERTEX_ATTRIB_FLAG_TEX_COORD = 4 };
    static constexpr unsigned VERTEX_ATTRIB_FLAG_POS_COLOR_TEX = 7;

    static void useProgram(GLuint program);
    // Drops the cached name when that program is deleted, then deletes it.
    static void deleteProgram(GLuint program);
    static void bindTexture2D(GLuint texture);
    static void deleteTexture(GLuint texture);
    // (GL_ONE, GL_ZERO) turns blending off; any other pair turns it on.
    static void blendFunc(GLenum src, GLenum dst);
    static void blendFunc(const BlendFunc& f) { blendFunc(f.src, f.dst); }
    // Enables exactly the attributes named by the flags (slots of GLProgram::VertexAttrib).
    static void enableVertexAttribs(unsigned flags);
    static void bindVertexBuffer(GLuint buffer);

    // The projection that GLProgram::setUniformsForBuiltins multiplies with the model-view.
    static void setProjection(const Mat4& projection);
    static const Mat4& getProjection();

    // Forgets everything cached; the next call of each kind reaches GL again.
    static void invalidate();

    // GL calls the cache let through since the counters were last reset (tests and benchmarks).
    static int textureBinds();
    static int programSwitches();
    static void resetCounters();
};

}  // namespace engine
