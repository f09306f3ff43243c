// A linked GLSL ES 1.00 program. Attributes are bound by name to fixed slots before linking,
// so every program takes the same vertex layout; the MVP uniform is set from the renderer.
#pragma once

#include <string>

#include "engine/base/AffineTransform.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/Mat4.h"

namespace engine {

class GLProgram {
public:
    // Fixed attribute slots and their names in shader source.
    enum VertexAttrib : GLuint { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };
    static constexpr const char* ATTRIBUTE_NAME_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_NAME_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_NAME_TEX_COORD = "a_texCoord";
    static constexpr const char* UNIFORM_NAME_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_NAME_SAMPLER = "u_texture";

    GLProgram() = default;
    ~GLProgram();
    GLProgram(const GLProgram&) = delete;
    GLProgram& operator=(const GLProgram&) = delete;

    // Compiles both shaders, binds the three attributes by name and links. False (with the
    // compiler's or linker's log) on failure; the program is then unusable.
    bool initWithSources(const char* vertexSource, const char* fragmentSource);

    GLuint getProgram() const { return m_program; }
    // Makes the program current through the state cache.
    void use() const;
    // Sets the MVP uniform to projection * modelView and the sampler to unit 0.
    void setUniformsForBuiltins(const Mat4& modelView) const;
    // The same with a node's 2D transform (what draw() receives) as the model-view.
    void setUniformsForBuiltins(const AffineTransform& modelView) const;
    GLint getUniformLocation(const char* name) const;
    void setUniformFloat(GLint location, float value) const;

private:
    GLuint compile(GLenum type, const char* source);

    GLuint m_program = 0;
    GLint m_mvpLocation = -1;
    GLint m_samplerLocation = -1;
};

}  // namespace engine
