/*
 * Fills in commands that nodes reuse from frame to frame, and ties a group's queue to the renderer
 * generation that handed it out.
 */
#include "engine/render/RenderCommand.h"

#include "engine/render/Renderer.h"

namespace engine {

void QuadCommand::init(float globalZOrder, GLuint textureName, GLProgram* program, const BlendFunc& blend,
                       const V3F_C4B_T2F_Quad* quads, int count, const AffineTransform& transform)
{
    m_globalZOrder = globalZOrder;
    m_textureName = textureName;
    m_program = program;
    m_blend = blend;
    m_quads = quads;
    m_count = count;
    m_transform = transform;
}

void GroupCommand::init(float globalZOrder)
{
    m_globalZOrder = globalZOrder;
    Renderer* renderer = Renderer::getInstance();
    // An id from an earlier generation belongs to a destroyed renderer, so a new queue is taken.
    if (m_queueId < 0 || m_generation != renderer->getGeneration()) {
        m_queueId = renderer->createRenderQueue();
        m_generation = renderer->getGeneration();
    }
}

GroupCommand::~GroupCommand()
{
    // Peeking avoids creating a renderer just to hand a queue back.
    Renderer* renderer = Renderer::peekInstance();
    if (renderer && m_queueId >= 0 && m_generation == renderer->getGeneration()) {
        renderer->releaseRenderQueue(m_queueId);
    }
}

}  // namespace engine
