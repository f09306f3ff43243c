// The particle draws' shader program.
#include "particle/ParticleProgram.h"

#include "engine/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"

namespace particlegl {

// Makes the cached program current before sending its uniforms, because GL writes uniforms to the
// current program; on false nothing has been bound, and onDraw leaves without drawing.
bool useProgram(const engine::AffineTransform& transform)
{
    engine::GLProgram* program =
        engine::GLProgramCache::getInstance()->getGLProgram(engine::GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
    if (!program) {
        engine::log("No shader program set for this node");
        return false;
    }
    program->use();
    program->setUniformsForBuiltins(transform);
    return true;
}

}  // namespace particlegl
