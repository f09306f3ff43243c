/*
 * Limits the drawing of a node's children to the shape of a separate stencil node, using one
 * stencil-buffer bit per nesting level. visit() queues a command, the stencil, a second command,
 * the normal content and a third command, in that order. When the renderer runs them, the first
 * prepares the level's bit, the second switches to testing it and pushes that test on a shared
 * stack, and the third pops it and restores the outer test. The layer is therefore chosen while
 * commands run, not while nodes are visited.
 */
#include "engine/render/ClippingNode.h"

#include <vector>

#include "engine/Log.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/GLProgram.h"
#include "engine/render/GLProgramCache.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

// Each nested level takes one bit, so this is also the deepest nesting that can clip.
constexpr int kStencilBits = 8;

// Stencil test set by the enclosing clipping nodes, restored when an inner one ends.
struct StencilLevel {
    GLenum func;
    GLint ref;
    GLuint mask;
};

// Shared by all clipping nodes: the size gives the next free layer and the top entry is the test
// in force.
std::vector<StencilLevel>& levels()
{
    static std::vector<StencilLevel> stack;
    return stack;
}

}  // namespace

ClippingNode* ClippingNode::create()
{
    return createAutoreleased<ClippingNode>();
}

ClippingNode* ClippingNode::create(Node* stencil)
{
    return createAutoreleased<ClippingNode>(stencil);
}

ClippingNode::~ClippingNode()
{
    if (m_stencil) m_stencil->release();
}

bool ClippingNode::init()
{
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil)
{
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil)
{
    if (stencil == m_stencil) return;
    // The new stencil is retained before the old one is released, because the old one may hold the
    // last other reference to it.
    if (stencil) stencil->retain();
    if (m_stencil) {
        if (isRunning()) m_stencil->onExit();
        m_stencil->release();
    }
    m_stencil = stencil;
    // The stencil is not in the child list, so entering, leaving and cleanup have to be passed to
    // it by hand, here and in the overrides below.
    if (m_stencil && isRunning()) m_stencil->onEnter();
}

void ClippingNode::onEnter()
{
    Node::onEnter();
    if (m_stencil) m_stencil->onEnter();
}

void ClippingNode::onExit()
{
    if (m_stencil) m_stencil->onExit();
    Node::onExit();
}

void ClippingNode::cleanup()
{
    if (m_stencil) m_stencil->cleanup();
    Node::cleanup();
}

void ClippingNode::applyAlphaTest(Node* node)
{
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setGLProgram(
            GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST));
    }
    for (Node* child : node->getChildren()) applyAlphaTest(child);
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, bool parentDirty)
{
    if (!isVisible()) return;
    if (!m_stencil || !renderer) {
        Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    // Repeated on each visit, so sprites added under the stencil since the last one get the
    // program too.
    if (m_alphaThreshold < 1.0f) applyAlphaTest(m_stencil);
    // The stencil is placed in this node's own space, as a child would be. Node::visit below gets
    // the untouched parent transform instead.
    AffineTransform transform = parentTransform.after(getNodeToParentTransform());

    m_beforeVisit.init(getGlobalZOrder());
    m_beforeVisit.func = [this] { onBeforeVisit(); };
    renderer->addCommand(&m_beforeVisit);
    m_stencil->visit(renderer, transform, true);
    m_afterDrawStencil.init(getGlobalZOrder());
    m_afterDrawStencil.func = [this] { onAfterDrawStencil(); };
    renderer->addCommand(&m_afterDrawStencil);
    Node::visit(renderer, parentTransform, parentDirty);
    m_afterVisit.init(getGlobalZOrder());
    m_afterVisit.func = [this] { onAfterVisit(); };
    renderer->addCommand(&m_afterVisit);
}

void ClippingNode::onBeforeVisit()
{
    m_layer = static_cast<int>(levels().size());
    // The other two callbacks make the same test, so a node beyond the limit neither pushes nor
    // pops and the stack stays balanced.
    if (m_layer >= kStencilBits) {
        log("ClippingNode: more than %d nested clipping nodes; this one does not clip", kStencilBits);
        return;
    }
    GLuint bit = 1u << m_layer;
    glEnable(GL_STENCIL_TEST);
    // Clear this level's bit, then let every stencil fragment set it without touching colour.
    glStencilMask(bit);
    glClearStencil(0);
    // glClear obeys the stencil write mask: at layer 1 it wipes the bit of value 2 and keeps the
    // outer level's 1.
    glClear(GL_STENCIL_BUFFER_BIT);
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    // With GL_NEVER each fragment fails the stencil test, and the first operation, the one for
    // that failure, writes the bit.
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    if (m_alphaThreshold < 1.0f) {
        GLProgram* p =
            GLProgramCache::getInstance()->getGLProgram(GLProgramCache::SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST);
        if (p) {
            p->use();
            // The program is shared, so this node's threshold is set when its stencil is about to
            // be drawn; a uniform can be set this way only while its program is in use.
            p->setUniformFloat(p->getUniformLocation(GLProgramCache::UNIFORM_NAME_ALPHA_TEST_VALUE), m_alphaThreshold);
        }
    }
}

void ClippingNode::onAfterDrawStencil()
{
    if (m_layer >= kStencilBits) return;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    GLuint bit = 1u << m_layer;
    // Outer levels must pass as well: their bits keep the values they require.
    GLint outerRef = levels().empty() ? 0 : levels().back().ref;
    GLuint outerMask = levels().empty() ? 0 : levels().back().mask;
    // Inside a normal outer level (ref 1, mask 1), layer 1 has bit 2 and tests ref 3 with mask 3,
    // so both shapes must cover the pixel. Inverted, ref stays 1 with mask 3, which passes where
    // the outer bit is set and this one is clear.
    GLint ref = outerRef | static_cast<GLint>(m_inverted ? 0 : bit);
    GLuint mask = outerMask | bit;
    glStencilFunc(GL_EQUAL, ref, mask);
    // Drawing the content must not alter the bits it is tested against.
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    levels().push_back(StencilLevel{GL_EQUAL, ref, mask});
}

void ClippingNode::onAfterVisit()
{
    if (m_layer >= kStencilBits) return;
    auto& stack = levels();
    if (!stack.empty()) stack.pop_back();
    if (stack.empty()) {
        // Opens all bits for writing again; otherwise a later stencil clear would reach just this
        // level's bit.
        glStencilMask(0xFF);
        glDisable(GL_STENCIL_TEST);
    } else {
        const StencilLevel& outer = stack.back();
        // Content of the outer node drawn after this one must again be tested against the outer
        // levels alone.
        glStencilFunc(outer.func, outer.ref, outer.mask);
    }
}

}  // namespace engine
