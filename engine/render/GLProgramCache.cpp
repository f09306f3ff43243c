/*
 * Holds the built-in shader sources and hands out programs by name. A lookup tries the map first
 * and builds a built-in program only on a miss, so one added under a built-in key takes its place.
 * The cache owns its programs; callers get plain pointers that last until the entry is replaced or
 * erased, or the cache is destroyed.
 */
#include "engine/render/GLProgramCache.h"

#include "engine/Log.h"

namespace engine {
namespace {

const char* kPositionTextureColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kPositionTextureColorFrag = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main()
{
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

// Tests the texture's alpha before the vertex colour is applied, so fading a node does not change
// which pixels pass. With a value of 0.5, a texel at exactly 0.5 is discarded. The uniform is 0
// after linking until the caller sets it.
const char* kPositionTextureColorAlphaTestFrag = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alpha_value;
void main()
{
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if (texColor.a <= u_alpha_value)
        discard;
    gl_FragColor = texColor * v_fragmentColor;
}
)";

const char* kPositionColorVert = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_Position = u_MVPMatrix * a_position;
    v_fragmentColor = a_color;
}
)";

// There is no sampler here, so GLProgram finds location -1 for it and skips setting it.
const char* kPositionColorFrag = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
void main()
{
    gl_FragColor = v_fragmentColor;
}
)";

// Returns a reference to the pointer itself, so getInstance and destroyInstance can both assign
// through it.
GLProgramCache*& instance()
{
    static GLProgramCache* cache = nullptr;
    return cache;
}

}  // namespace

GLProgramCache* GLProgramCache::getInstance()
{
    if (!instance()) instance() = new GLProgramCache();
    return instance();
}

void GLProgramCache::destroyInstance()
{
    // Deleting the cache deletes its GL programs, so the GL context must still be current.
    delete instance();
    instance() = nullptr;
}

GLProgram* GLProgramCache::getGLProgram(const std::string& key)
{
    auto it = m_programs.find(key);
    if (it != m_programs.end()) return it->second.get();
    std::unique_ptr<GLProgram> program = buildBuiltIn(key);
    // A failed build is not stored, so asking again compiles again.
    if (!program) return nullptr;
    GLProgram* raw = program.get();
    m_programs[key] = std::move(program);
    return raw;
}

void GLProgramCache::addGLProgram(std::unique_ptr<GLProgram> program, const std::string& key)
{
    if (!program) {
        // A null program removes the entry; for a built-in key, the next getGLProgram builds the
        // stock version afresh.
        m_programs.erase(key);
        return;
    }
    m_programs[key] = std::move(program);
}

std::unique_ptr<GLProgram> GLProgramCache::buildBuiltIn(const std::string& key)
{
    const char* vert = nullptr;
    const char* frag = nullptr;
    if (key == SHADER_POSITION_TEXTURE_COLOR) {
        vert = kPositionTextureColorVert;
        frag = kPositionTextureColorFrag;
    } else if (key == SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST) {
        vert = kPositionTextureColorVert;
        frag = kPositionTextureColorAlphaTestFrag;
    } else if (key == SHADER_POSITION_COLOR) {
        vert = kPositionColorVert;
        frag = kPositionColorFrag;
    } else {
        log("GLProgramCache: no program named %s", key.c_str());
        return nullptr;
    }
    auto program = std::make_unique<GLProgram>();
    if (!program->initWithSources(vert, frag)) return nullptr;
    return program;
}

}  // namespace engine
