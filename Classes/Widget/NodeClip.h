// A plain node that clips the drawing of its children to its own rectangle (its world origin and
// its content size) with the GL scissor test. Clip nodes do not nest: an inner one replaces the
// box for its children and switches the test off after them.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/render/RenderCommand.h"

// Main thread only; the commands run in the renderer's pass of the same frame.
class NodeClip : public engine::Node {
public:
    // A scissor rectangle in frame pixels (origin bottom left).
    struct ScissorBox {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Autoreleased; null when init() fails. The caller sets the position and the content size,
    // which is the clip size.
    static NodeClip* create();

    NodeClip() = default;

    // Nothing while invisible; otherwise the before-command, the children, the after-command.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty) override;
    // Queue the command that switches the scissor test on (off) at the node's global z.
    void beforeDraw(engine::Renderer* renderer);
    void afterDraw(engine::Renderer* renderer);
    // Run by the renderer: scissor test on with getScissorBox(), and off.
    void onBeforeDraw();
    void onAfterDraw();

    // The unscaled content rectangle placed at the node's world origin, in frame pixels through
    // the view's scale and viewport origin, each value truncated toward zero. The node's own
    // scale, its parents' scale and rotation do not enter.
    ScissorBox getScissorBox() const;

private:
    engine::CustomCommand m_beforeCommand;
    engine::CustomCommand m_afterCommand;
};
