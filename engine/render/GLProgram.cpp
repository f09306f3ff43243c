/*
 * Builds a GL program from two shader sources and feeds it the standard uniforms. initWithSources
 * compiles, links and looks up the uniform locations; after that, use() must make the program
 * current before any uniform setter, because glUniform calls act on the current program. Switching
 * and deleting go through GLStateCache, so its record of the current program stays right.
 */
#include "engine/render/GLProgram.h"

#include <vector>

#include "engine/Log.h"
#include "engine/render/GLError.h"
#include "engine/render/GLStateCache.h"

namespace engine {

GLProgram::~GLProgram()
{
    if (m_program) {
        GLStateCache::deleteProgram(m_program);
    }
}

GLuint GLProgram::compile(GLenum type, const char* source)
{
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the terminator and may be 0, so the buffer holds at least
        // one zero byte and always prints as a string.
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
        log("GLProgram: %s shader failed to compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
            text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GLProgram::initWithSources(const char* vertexSource, const char* fragmentSource)
{
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource);
    // The fragment shader is compiled only if the vertex shader succeeded, so a failure leaves at
    // most `vs` to delete.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots take effect at link time, so these calls must come before glLinkProgram.
    glBindAttribLocation(program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_NAME_POSITION);
    glBindAttribLocation(program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_NAME_COLOR);
    glBindAttribLocation(program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_NAME_TEX_COORD);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> text(static_cast<size_t>(len > 1 ? len : 1), '\0');
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        log("GLProgram: link failed: %s", text.data());
        glDeleteProgram(program);
        return false;
    }
    // The previous program goes only once the new one has linked, so a failed rebuild leaves the
    // old name and locations untouched.
    if (m_program) GLStateCache::deleteProgram(m_program);
    m_program = program;
    m_mvpLocation = glGetUniformLocation(program, UNIFORM_NAME_MVP_MATRIX);
    m_samplerLocation = glGetUniformLocation(program, UNIFORM_NAME_SAMPLER);
    ENGINE_CHECK_GL_ERROR();
    return true;
}

void GLProgram::use() const
{
    GLStateCache::useProgram(m_program);
}

void GLProgram::setUniformsForBuiltins(const Mat4& modelView) const
{
    // The location is -1 when the shader has no such active uniform, and the matrix product is
    // then skipped.
    if (m_mvpLocation >= 0) {
        Mat4 mvp = GLStateCache::getProjection() * modelView;
        glUniformMatrix4fv(m_mvpLocation, 1, GL_FALSE, mvp.m);
    }
    if (m_samplerLocation >= 0) glUniform1i(m_samplerLocation, 0);
}

void GLProgram::setUniformsForBuiltins(const AffineTransform& t) const
{
    setUniformsForBuiltins(Mat4::fromAffine(t.a, t.b, t.c, t.d, t.tx, t.ty));
}

GLint GLProgram::getUniformLocation(const char* name) const
{
    return glGetUniformLocation(m_program, name);
}

void GLProgram::setUniformFloat(GLint location, float value) const
{
    if (location >= 0) glUniform1f(location, value);
}

}  // namespace engine
