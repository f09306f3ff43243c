// The renderer: the scene walk queues commands into it, and render() draws them in order of
// global z, then tree order. Consecutive quads that share texture, program and blend function
// are batched into one draw call; custom commands run in their place in that order; groups
// draw a nested queue. It is the director's FrameRenderer once install() ran. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/FrameRenderer.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/RenderCommand.h"

namespace engine {

class GLView;
class LayerColor;
class Texture2D;

class Renderer : public FrameRenderer {
public:
    // Quads one batch holds; a longer run of same-material quads takes several draw calls.
    static constexpr int BATCH_QUAD_CAPACITY = 8192;

    static Renderer* getInstance();
    static Renderer* peekInstance();
    // Frees the renderer's GL objects and queues (and unregisters it from the director).
    static void destroyInstance();
    // Makes the renderer the director's FrameRenderer and gives colour layers their drawing.
    static Renderer* install();

    // --- Queueing (during the scene walk) --------------------------------------------------------
    // Adds a command to the current queue; it is drawn by the next render().
    void addCommand(RenderCommand* command);
    // Commands added after pushGroup go to that queue until the matching popGroup.
    void pushGroup(int renderQueueId);
    void popGroup();
    // A new nested queue (see GroupCommand); released queues are reused.
    int createRenderQueue();
    void releaseRenderQueue(int renderQueueId);
    // Queue ids stay valid for one generation; destroyInstance starts a new one.
    unsigned getGeneration() const { return m_generation; }

    // --- Drawing ---------------------------------------------------------------------------------
    // Draws every queued command, then empties the queues.
    void render();
    // Drops every queued command without drawing.
    void clear();
    // Draws the pending batch now (custom commands call it implicitly).
    void flush();

    // --- FrameRenderer ---------------------------------------------------------------------------
    // Viewport from the director, design-size projection, clear.
    void beginFrame() override;
    void renderScene(Scene* scene) override;
    // Presents through the GL view.
    void endFrame() override;

    void setClearColor(const Color4F& color) { m_clearColor = color; }
    // The view frames are presented on; when unset the director's view is used if it is a GLView.
    void setGLView(GLView* view) { m_view = view; }
    GLView* getGLView() const;

    // Sets the projection for a target of w x h points (origin bottom left).
    static void setProjectionForSize(float width, float height);

    // Draw calls and quads of the frame so far (beginFrame resets them; so does resetStats).
    int getDrawnBatches() const { return m_drawnBatches; }
    int getDrawnQuads() const { return m_drawnQuads; }
    void resetStats();
    // Counts a draw call made by a custom command (atlases, particles).
    void addDrawnBatch(int quads)
    {
        ++m_drawnBatches;
        m_drawnQuads += quads;
    }

    // With submission off, batches are built and counted but not sent to GL: benchmarks use it
    // to time the CPU side of a frame alone. On by default.
    void setSubmitToGL(bool submit) { m_submit = submit; }

    // A 1 x 1 white texture, for untextured quads that should batch like sprites.
    Texture2D* getWhiteTexture();

    ~Renderer() override;

private:
    Renderer();
    void setupBuffers();
    void drawQueue(int queueId);
    void appendQuads(const QuadCommand& cmd);
    void drawLayerColor(const LayerColor& layer, const AffineTransform& transform);

    std::vector<std::vector<RenderCommand*>> m_queues;
    std::vector<int> m_freeQueues;
    std::vector<int> m_groupStack;
    unsigned m_generation = 0;

    std::vector<V3F_C4B_T2F_Quad> m_batchQuads;
    int m_batchCount = 0;
    const QuadCommand* m_batchMaterial = nullptr;
    GLuint m_vbo = 0;
    GLuint m_ibo = 0;

    // Commands for colour layers, which have no command member of their own; reused each frame.
    struct LayerQuad {
        QuadCommand command;
        V3F_C4B_T2F_Quad quad;
    };
    std::vector<std::unique_ptr<LayerQuad>> m_layerQuads;
    size_t m_layerQuadsUsed = 0;

    Texture2D* m_white = nullptr;
    GLView* m_view = nullptr;
    Color4F m_clearColor{0, 0, 0, 1};
    int m_drawnBatches = 0;
    int m_drawnQuads = 0;
    bool m_submit = true;
};

}  // namespace engine
