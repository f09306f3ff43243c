// Clips its children to the shape of a stencil node with the stencil buffer: children show
// where the stencil drew (or, inverted, everywhere else). With an alpha threshold below 1
// only stencil pixels whose alpha exceeds it count; at 1 the stencil's whole quads count.
// Clipping nodes nest, one stencil bit per level.
#pragma once

#include "engine/nodes/Node.h"
#include "engine/render/RenderCommand.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    ClippingNode() = default;
    ~ClippingNode() override;
    bool init() override;
    bool init(Node* stencil);

    // The stencil is retained and walked with this node's transform, but is not a child.
    void setStencil(Node* stencil);
    Node* getStencil() const { return m_stencil; }
    void setInverted(bool inverted) { m_inverted = inverted; }
    bool isInverted() const { return m_inverted; }
    void setAlphaThreshold(float threshold) { m_alphaThreshold = threshold; }
    float getAlphaThreshold() const { return m_alphaThreshold; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty) override;

private:
    void onBeforeVisit();
    void onAfterDrawStencil();
    void onAfterVisit();
    void applyAlphaTest(Node* node);

    Node* m_stencil = nullptr;
    bool m_inverted = false;
    float m_alphaThreshold = 1.0f;
    int m_layer = -1;
    CustomCommand m_beforeVisit;
    CustomCommand m_afterDrawStencil;
    CustomCommand m_afterVisit;
};

}  // namespace engine
