/*
 * Shadows a few pieces of GL state in one static record and skips calls that would set what is
 * already set. Each setter compares, updates the record, then calls GL, so the record is right
 * only if all such changes pass through here. The projection is merely stored, for programs to
 * read when they set their uniforms.
 */
#include "engine/render/GLStateCache.h"

namespace engine {
namespace {

// Marks a value as not known. Zero would not do, since binding 0 is a real setting that must reach
// GL.
constexpr GLuint kUnknown = static_cast<GLuint>(-1);

struct State {
    GLuint program = kUnknown;
    GLuint texture = kUnknown;
    GLenum blendSrc = kUnknown;
    GLenum blendDst = kUnknown;
    bool blendKnown = false;
    unsigned attribs = 0;
    bool attribsKnown = false;
    GLuint vertexBuffer = kUnknown;
    Mat4 projection;
    int textureBinds = 0;
    int programSwitches = 0;
};

State& state()
{
    static State s;
    return s;
}

}  // namespace

void GLStateCache::useProgram(GLuint program)
{
    State& s = state();
    if (s.program == program) return;
    s.program = program;
    ++s.programSwitches;
    glUseProgram(program);
}

void GLStateCache::deleteProgram(GLuint program)
{
    State& s = state();
    // GL may give a deleted name to the next program; if the old number stayed here, useProgram
    // would take the new program for the current one and skip it.
    if (s.program == program) s.program = kUnknown;
    glDeleteProgram(program);
}

void GLStateCache::bindTexture2D(GLuint texture)
{
    State& s = state();
    // One name is kept, not one per texture unit, so the check holds only while the same unit
    // stays active.
    if (s.texture == texture) return;
    s.texture = texture;
    ++s.textureBinds;
    glBindTexture(GL_TEXTURE_2D, texture);
}

void GLStateCache::deleteTexture(GLuint texture)
{
    State& s = state();
    if (s.texture == texture) s.texture = kUnknown;
    glDeleteTextures(1, &texture);
}

void GLStateCache::blendFunc(GLenum src, GLenum dst)
{
    State& s = state();
    if (s.blendKnown && s.blendSrc == src && s.blendDst == dst) return;
    // Blending is off exactly when the last pair was (GL_ONE, GL_ZERO), so glEnable is needed only
    // when leaving that pair or when nothing is known.
    bool wasOff = s.blendKnown && s.blendSrc == GL_ONE && s.blendDst == GL_ZERO;
    bool off = src == GL_ONE && dst == GL_ZERO;
    if (off) {
        glDisable(GL_BLEND);
    } else {
        if (!s.blendKnown || wasOff) glEnable(GL_BLEND);
        glBlendFunc(src, dst);
    }
    s.blendSrc = src;
    s.blendDst = dst;
    s.blendKnown = true;
}

void GLStateCache::enableVertexAttribs(unsigned flags)
{
    State& s = state();
    for (GLuint slot = 0; slot < 3; ++slot) {
        unsigned bit = 1u << slot;
        bool want = (flags & bit) != 0;
        bool have = (s.attribs & bit) != 0;
        // Only slots that differ are touched: going from flags 7 to 3 disables slot 2 alone. While
        // the state is unknown, all three are set.
        if (s.attribsKnown && want == have) continue;
        if (want) {
            glEnableVertexAttribArray(slot);
        } else {
            glDisableVertexAttribArray(slot);
        }
    }
    s.attribs = flags;
    s.attribsKnown = true;
}

void GLStateCache::bindVertexBuffer(GLuint buffer)
{
    State& s = state();
    if (s.vertexBuffer == buffer) return;
    s.vertexBuffer = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void GLStateCache::setProjection(const Mat4& projection)
{
    state().projection = projection;
}

const Mat4& GLStateCache::getProjection()
{
    return state().projection;
}

void GLStateCache::invalidate()
{
    State& s = state();
    // The projection and counters are not GL state, so they are carried over the reset; losing the
    // projection would break every later MVP until it was set again.
    Mat4 projection = s.projection;
    int binds = s.textureBinds, switches = s.programSwitches;
    s = State();
    s.projection = projection;
    s.textureBinds = binds;
    s.programSwitches = switches;
}

int GLStateCache::textureBinds()
{
    return state().textureBinds;
}

int GLStateCache::programSwitches()
{
    return state().programSwitches;
}

void GLStateCache::resetCounters()
{
    state().textureBinds = 0;
    state().programSwitches = 0;
}

}  // namespace engine
