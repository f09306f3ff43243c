#include "engine/render/GLError.h"

#include "engine/Log.h"
#include "engine/render/GLHeaders.h"

namespace engine {

int checkGLError(const char* file, const char* function, int line)
{
    int count = 0;
    // A lost context can keep returning errors; a bound keeps the loop finite.
    for (GLenum err = glGetError(); err != GL_NO_ERROR && count < 16; err = glGetError()) {
        log("OpenGL error 0x%04X in %s %s %d\n", static_cast<unsigned>(err), file, function, line);
        ++count;
    }
    return count;
}

}  // namespace engine
