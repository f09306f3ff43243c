// The named GL programs: the built-in ones, compiled on first use, and any a caller adds.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/render/GLProgram.h"

namespace engine {

class GLProgramCache {
public:
    // Keys of the built-in programs.
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST = "ShaderPositionTextureColorAlphaTest";
    static constexpr const char* SHADER_POSITION_COLOR = "ShaderPositionColor";
    // Uniform of the alpha-test program: fragments with alpha at or below it are discarded.
    static constexpr const char* UNIFORM_NAME_ALPHA_TEST_VALUE = "u_alpha_value";

    static GLProgramCache* getInstance();
    // Drops every program (with its GL object); the next getInstance starts empty.
    static void destroyInstance();

    // The program under `key`: a built-in one is compiled on first request. Null for an
    // unknown key (with a log line).
    GLProgram* getGLProgram(const std::string& key);
    // Takes ownership; replaces (and deletes) a program already under that key.
    void addGLProgram(std::unique_ptr<GLProgram> program, const std::string& key);

private:
    std::unique_ptr<GLProgram> buildBuiltIn(const std::string& key);

    std::map<std::string, std::unique_ptr<GLProgram>> m_programs;
};

}  // namespace engine
