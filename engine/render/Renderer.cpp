/*
 * Collects pointers to commands during the scene walk and turns them into GL draw calls.
 * addCommand() appends to the queue on top of the group stack, or to queue 0 when the stack is
 * empty. render() sorts and walks queue 0, descending into nested queues where their group
 * commands stand. Quads are transformed on the CPU into one shared batch, which flush() sends when
 * the material changes, the batch is full, or a callback or group comes next. Since the queues and
 * the pending batch hold bare pointers, commands must stay alive until render() has finished.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Scene.h"
#include "engine/render/GLError.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/GLView.h"
#include "engine/render/QuadBuffers.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

Renderer*& instance()
{
    static Renderer* renderer = nullptr;
    return renderer;
}

// Kept outside the renderer so that the count survives destroyInstance(). The first renderer gets
// 1, which differs from the 0 a new GroupCommand starts with.
unsigned& generationCounter()
{
    static unsigned g = 0;
    return g;
}

// Applies the node's transform here and not in a uniform, which lets quads of different nodes
// share a draw call. With a = 2, c = 0 and tx = 10, an x of 3 becomes 16; z passes through
// unchanged.
inline void transformVertex(const AffineTransform& t, const V3F_C4B_T2F& in, V3F_C4B_T2F* out)
{
    out->x = t.a * in.x + t.c * in.y + t.tx;
    out->y = t.b * in.x + t.d * in.y + t.ty;
    out->z = in.z;
    out->color = in.color;
    out->u = in.u;
    out->v = in.v;
}

}  // namespace

Renderer* Renderer::getInstance()
{
    if (!instance()) instance() = new Renderer();
    return instance();
}

Renderer* Renderer::peekInstance()
{
    return instance();
}

void Renderer::destroyInstance()
{
    Renderer* r = instance();
    if (!r) return;
    if (Director* d = Director::peekInstance()) {
        if (d->getFrameRenderer() == r) d->setFrameRenderer(nullptr);
    }
    LayerColor::setDrawFunction(nullptr);
    // Cleared before the delete, so that peekInstance() gives null while the destructor runs.
    instance() = nullptr;
    delete r;
}

Renderer* Renderer::install()
{
    Renderer* r = getInstance();
    Director::getInstance()->setFrameRenderer(r);
    LayerColor::setDrawFunction([](Renderer* renderer, const LayerColor& layer, const AffineTransform& transform) {
        if (renderer) renderer->drawLayerColor(layer, transform);
    });
    return r;
}

// Queue 0 is the root queue and exists from the start; nested queues therefore get ids from 1.
Renderer::Renderer() : m_queues(1), m_generation(++generationCounter())
{
    m_batchQuads.resize(BATCH_QUAD_CAPACITY);
    m_queues[0].reserve(1024);
}

Renderer::~Renderer()
{
    if (m_vbo) glDeleteBuffers(1, &m_vbo);
    if (m_ibo) glDeleteBuffers(1, &m_ibo);
    // GL may hand out the deleted buffer names again, and a cache still holding them would skip a
    // bind that is needed.
    GLStateCache::invalidate();
    if (m_white) m_white->release();
}

void Renderer::setupBuffers()
{
    glGenBuffers(1, &m_vbo);
    glGenBuffers(1, &m_ibo);
    setupQuadBuffers(m_vbo, m_ibo, BATCH_QUAD_CAPACITY);
    ENGINE_CHECK_GL_ERROR();
}

void Renderer::addCommand(RenderCommand* command)
{
    if (!command) return;
    int queue = m_groupStack.empty() ? 0 : m_groupStack.back();
    m_queues[static_cast<size_t>(queue)].push_back(command);
}

void Renderer::pushGroup(int renderQueueId)
{
    if (renderQueueId <= 0 || static_cast<size_t>(renderQueueId) >= m_queues.size()) {
        log("Renderer: no render queue %d", renderQueueId);
        // A bad id still pushes an entry, the current queue once more, so that the matching
        // popGroup() removes this one and not an outer group.
        renderQueueId = m_groupStack.empty() ? 0 : m_groupStack.back();
    }
    m_groupStack.push_back(renderQueueId);
}

void Renderer::popGroup()
{
    if (!m_groupStack.empty()) m_groupStack.pop_back();
}

int Renderer::createRenderQueue()
{
    if (!m_freeQueues.empty()) {
        int id = m_freeQueues.back();
        m_freeQueues.pop_back();
        return id;
    }
    // Growing m_queues can move the queues, which invalidates the reference drawQueue() holds.
    // Create queues during the walk, not from a callback while drawing.
    m_queues.emplace_back();
    return static_cast<int>(m_queues.size() - 1);
}

void Renderer::releaseRenderQueue(int renderQueueId)
{
    // The root queue is refused here, so it can't reach the free list and be given to a group.
    if (renderQueueId <= 0 || static_cast<size_t>(renderQueueId) >= m_queues.size()) return;
    m_queues[static_cast<size_t>(renderQueueId)].clear();
    m_freeQueues.push_back(renderQueueId);
}

void Renderer::clear()
{
    // Only the contents go; the queues stay, so group ids remain valid and the memory is reused
    // next frame.
    for (auto& q : m_queues) q.clear();
    m_groupStack.clear();
    m_batchCount = 0;
    m_batchMaterial = nullptr;
    m_layerQuadsUsed = 0;
}

void Renderer::render()
{
    if (!m_vbo) setupBuffers();
    drawQueue(0);
    // The last run of quads has nothing after it to trigger a flush. It must go out before
    // clear(), which forgets the batch.
    flush();
    clear();
}

// Each queue is sorted by itself, so z values inside a group don't compare with those outside. A
// group at z 0 holding a quad at z 100 is still drawn before a parent command at z 5.
void Renderer::drawQueue(int queueId)
{
    auto& queue = m_queues[static_cast<size_t>(queueId)];
    // Stable: equal global z keeps the order of the walk. Most frames use one z, so the check
    // spares them the sort's scratch buffer.
    auto byZ = [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalZOrder() < b->getGlobalZOrder();
    };
    if (!std::is_sorted(queue.begin(), queue.end(), byZ)) std::stable_sort(queue.begin(), queue.end(), byZ);
    // Indexed, with the size read each turn, so a callback may append to this queue; what it adds
    // is drawn at the end, unsorted.
    for (size_t i = 0; i < queue.size(); ++i) {
        RenderCommand* cmd = queue[i];
        switch (cmd->getType()) {
        case RenderCommand::Type::QUAD:
            appendQuads(*static_cast<QuadCommand*>(cmd));
            break;
        case RenderCommand::Type::CUSTOM: {
            // Quads queued earlier must reach GL before the callback changes state or draws.
            flush();
            auto* custom = static_cast<CustomCommand*>(cmd);
            if (custom->func) custom->func();
            // Whatever the callback bound, the cache must not vouch for it afterwards.
            GLStateCache::invalidate();
            break;
        }
        case RenderCommand::Type::GROUP: {
            flush();
            int nested = static_cast<GroupCommand*>(cmd)->getRenderQueueId();
            // Skips a group that has no queue yet (-1), the root queue, and a group found directly
            // in its own queue, which would recurse without end.
            if (nested > 0 && nested != queueId && static_cast<size_t>(nested) < m_queues.size()) drawQueue(nested);
            break;
        }
        }
    }
}

void Renderer::appendQuads(const QuadCommand& cmd)
{
    if (cmd.getQuadCount() <= 0 || !cmd.getQuads() || !cmd.getProgram()) return;
    // Must come before m_batchMaterial changes, because flush() draws with the material of the
    // quads already collected.
    if (m_batchCount > 0 && !m_batchMaterial->sameMaterial(cmd)) flush();
    m_batchMaterial = &cmd;
    const AffineTransform& t = cmd.getTransform();
    const V3F_C4B_T2F_Quad* src = cmd.getQuads();
    for (int i = 0; i < cmd.getQuadCount(); ++i) {
        // A command may span several batches: 10000 quads starting on an empty batch go out as
        // 8192, and the other 1808 stay pending. flush() resets the material, hence the second
        // assignment.
        if (m_batchCount == BATCH_QUAD_CAPACITY) {
            flush();
            m_batchMaterial = &cmd;
        }
        V3F_C4B_T2F_Quad& dst = m_batchQuads[static_cast<size_t>(m_batchCount++)];
        transformVertex(t, src[i].tl, &dst.tl);
        transformVertex(t, src[i].bl, &dst.bl);
        transformVertex(t, src[i].tr, &dst.tr);
        transformVertex(t, src[i].br, &dst.br);
    }
}

void Renderer::flush()
{
    if (m_batchCount == 0 || !m_batchMaterial) {
        m_batchCount = 0;
        return;
    }
    if (!m_submit) {
        ++m_drawnBatches;
        m_drawnQuads += m_batchCount;
        m_batchCount = 0;
        m_batchMaterial = nullptr;
        return;
    }
    if (!m_vbo) setupBuffers();
    const QuadCommand& m = *m_batchMaterial;
    m.getProgram()->use();
    m.getProgram()->setUniformsForBuiltins(Mat4());
    GLStateCache::bindTexture2D(m.getTextureName());
    GLStateCache::blendFunc(m.getBlendFunc());
    // glBufferSubData and the attribute pointers both work on the bound vertex buffer, so this
    // bind precedes them.
    GLStateCache::bindVertexBuffer(m_vbo);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(sizeof(V3F_C4B_T2F_Quad) * m_batchCount),
                    m_batchQuads.data());
    pointQuadVertexAttribs();
    // Bound for every batch, since a custom command may have bound an index buffer of its own.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ibo);
    // The null pointer means offset 0 in the bound index buffer. Three quads draw 18 indices.
    glDrawElements(GL_TRIANGLES, m_batchCount * 6, GL_UNSIGNED_SHORT, nullptr);
    ENGINE_CHECK_GL_ERROR();
    ++m_drawnBatches;
    m_drawnQuads += m_batchCount;
    m_batchCount = 0;
    m_batchMaterial = nullptr;
}

GLView* Renderer::getGLView() const
{
    if (m_view) return m_view;
    Director* d = Director::peekInstance();
    // The cast gives null when the director's view is of another kind; callers then skip making it
    // current and presenting.
    return d ? dynamic_cast<GLView*>(d->getView()) : nullptr;
}

void Renderer::setProjectionForSize(float width, float height)
{
    if (width <= 0 || height <= 0) return;
    GLStateCache::setProjection(Mat4::orthographic(0, width, 0, height, -1024, 1024));
}

void Renderer::resetStats()
{
    m_drawnBatches = 0;
    m_drawnQuads = 0;
}

void Renderer::beginFrame()
{
    resetStats();
    Director* d = Director::getInstance();
    if (GLView* view = getGLView()) view->makeCurrent();
    const Rect& vp = d->getViewport();
    // A scissor box left on by the previous frame would limit the clear below to its area.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(d->getFrameSize().width), static_cast<GLsizei>(d->getFrameSize().height));
    glClearColor(m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glViewport(static_cast<GLint>(vp.origin.x), static_cast<GLint>(vp.origin.y), static_cast<GLsizei>(vp.size.width),
               static_cast<GLsizei>(vp.size.height));
    Size win = d->getWinSize();
    setProjectionForSize(win.width, win.height);
}

void Renderer::renderScene(Scene* scene)
{
    if (!scene) return;
    // Every frame recomputes world transforms: the walk is cheap next to the drawing.
    scene->visit(this, AffineTransform::IDENTITY, true);
    render();
}

void Renderer::endFrame()
{
    flush();
    if (GLView* view = getGLView()) view->swapBuffers();
}

Texture2D* Renderer::getWhiteTexture()
{
    // Created on first use, when a context is there, and kept until the destructor.
    if (!m_white) {
        const unsigned char px[4] = {255, 255, 255, 255};
        m_white = new Texture2D();
        m_white->initWithData(px, Texture2D::PixelFormat::RGBA8888, 1, 1, true);
    }
    return m_white;
}

void Renderer::drawLayerColor(const LayerColor& layer, const AffineTransform& transform)
{
    Color4B c = layer.getFillColor();
    if (c.a == 0) return;
    // Entries are held by pointer because the queue keeps the address of each command and quad;
    // growing the vector must not move them. clear() rewinds the count for reuse.
    if (m_layerQuadsUsed == m_layerQuads.size()) m_layerQuads.push_back(std::make_unique<LayerQuad>());
    LayerQuad& lq = *m_layerQuads[m_layerQuadsUsed++];
    const Size& s = layer.getContentSize();
    // Premultiplied, to share the sprites' blend function.
    Color4B pc(static_cast<uint8_t>(c.r * c.a / 255), static_cast<uint8_t>(c.g * c.a / 255),
               static_cast<uint8_t>(c.b * c.a / 255), c.a);
    // The colour was scaled with integer division: red 200 at alpha 128 gives 200 * 128 / 255 =
    // 100.
    lq.quad.tl = V3F_C4B_T2F{0, s.height, 0, pc, 0, 0};
    lq.quad.bl = V3F_C4B_T2F{0, 0, 0, pc, 0, 1};
    lq.quad.tr = V3F_C4B_T2F{s.width, s.height, 0, pc, 1, 0};
    lq.quad.br = V3F_C4B_T2F{s.width, 0, 0, pc, 1, 1};
    GLProgram* program = GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR);
    lq.command.init(layer.getGlobalZOrder(), getWhiteTexture()->getName(), program, BlendFunc::ALPHA_PREMULTIPLIED,
                    &lq.quad, 1, transform);
    addCommand(&lq.command);
}

}  // namespace engine
