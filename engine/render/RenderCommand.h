// Commands the scene walk queues for the renderer: quads (batched), custom callbacks and
// groups (a nested queue, e.g. a render texture's subtree). Commands are members of the
// nodes that queue them; the renderer only points at them until the frame is drawn.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/base/AffineTransform.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/VertexTypes.h"

namespace engine {

class GLProgram;

class RenderCommand {
public:
    enum class Type { QUAD, CUSTOM, GROUP };

    virtual ~RenderCommand() = default;
    Type getType() const { return m_type; }
    float getGlobalZOrder() const { return m_globalZOrder; }

protected:
    explicit RenderCommand(Type type) : m_type(type) {}
    Type m_type;
    float m_globalZOrder = 0;
};

// Quads in node space with the node's transform; quads of consecutive commands that share
// texture, program and blend function go out in one draw call.
class QuadCommand : public RenderCommand {
public:
    QuadCommand() : RenderCommand(Type::QUAD) {}

    // `quads` must stay valid until the frame is drawn; `count` quads are read.
    void init(float globalZOrder, GLuint textureName, GLProgram* program, const BlendFunc& blend,
              const V3F_C4B_T2F_Quad* quads, int count, const AffineTransform& transform);

    GLuint getTextureName() const { return m_textureName; }
    GLProgram* getProgram() const { return m_program; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    const V3F_C4B_T2F_Quad* getQuads() const { return m_quads; }
    int getQuadCount() const { return m_count; }
    const AffineTransform& getTransform() const { return m_transform; }
    bool sameMaterial(const QuadCommand& o) const
    {
        return m_textureName == o.m_textureName && m_program == o.m_program && m_blend == o.m_blend;
    }

private:
    GLuint m_textureName = 0;
    GLProgram* m_program = nullptr;
    BlendFunc m_blend = BlendFunc::ALPHA_PREMULTIPLIED;
    const V3F_C4B_T2F_Quad* m_quads = nullptr;
    int m_count = 0;
    AffineTransform m_transform;
};

// A callback run in queue order; GL state it sets (a scissor box, a stencil test) applies to
// what follows. It must keep the GLStateCache truthful (use it, or invalidate after raw calls).
class CustomCommand : public RenderCommand {
public:
    CustomCommand() : RenderCommand(Type::CUSTOM) {}
    void init(float globalZOrder) { m_globalZOrder = globalZOrder; }
    std::function<void()> func;
};

// Stands in its parent queue for a whole nested queue, sorted on its own.
class GroupCommand : public RenderCommand {
public:
    GroupCommand() : RenderCommand(Type::GROUP) {}
    // Takes a queue of the renderer the first time; the same queue afterwards.
    void init(float globalZOrder);
    int getRenderQueueId() const { return m_queueId; }
    ~GroupCommand() override;

private:
    int m_queueId = -1;
    unsigned m_generation = 0;
};

}  // namespace engine
