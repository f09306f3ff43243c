/*
 * Keeps the drawing of a node's children inside a rectangle by putting them between two render
 * commands, one that turns the GL scissor test on and one that turns it off. visit() queues them
 * in that order, and the GL calls happen when the renderer runs the commands. Both commands are
 * members whose callbacks capture the node, so it must stay alive until that pass is over.
 */
#include "Widget/NodeClip.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/Ref.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/Renderer.h"

NodeClip* NodeClip::create()
{
    return engine::createAutoreleased<NodeClip>();
}

void NodeClip::visit(engine::Renderer* renderer, const engine::AffineTransform& parentTransform, bool parentDirty)
{
    if (!isVisible()) return;
    // Without a renderer there is nowhere to queue the commands, so the children are visited
    // unclipped.
    if (!renderer) {
        Node::visit(renderer, parentTransform, parentDirty);
        return;
    }
    beforeDraw(renderer);
    Node::visit(renderer, parentTransform, parentDirty);
    afterDraw(renderer);
}

void NodeClip::beforeDraw(engine::Renderer* renderer)
{
    m_beforeCommand.init(getGlobalZOrder());
    m_beforeCommand.func = [this] { onBeforeDraw(); };
    renderer->addCommand(&m_beforeCommand);
}

void NodeClip::afterDraw(engine::Renderer* renderer)
{
    m_afterCommand.init(getGlobalZOrder());
    m_afterCommand.func = [this] { onAfterDraw(); };
    renderer->addCommand(&m_afterCommand);
}

void NodeClip::onBeforeDraw()
{
    // Computed when the command runs, not in visit(), so it uses the node's position at that
    // moment.
    ScissorBox box = getScissorBox();
    glEnable(GL_SCISSOR_TEST);
    // A negative size is a GL error that would leave the previous box in force: clip all away.
    glScissor(box.x, box.y, std::max(0, box.width), std::max(0, box.height));
}

void NodeClip::onAfterDraw()
{
    glDisable(GL_SCISSOR_TEST);
}

NodeClip::ScissorBox NodeClip::getScissorBox() const
{
    engine::Vec2 origin = convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Size& size = getContentSize();
    const engine::Director* director = engine::Director::getInstance();
    float sx = director->getScaleX();
    float sy = director->getScaleY();
    const engine::Rect& viewport = director->getViewport();
    ScissorBox box;
    // With scale 2, world x 10 and viewport x 5 the box starts at pixel 25; a content width of 100
    // becomes 200, as sizes take no offset.
    box.x = static_cast<int>(sx * origin.x + viewport.origin.x);
    box.y = static_cast<int>(sy * origin.y + viewport.origin.y);
    box.width = static_cast<int>(sx * size.width);
    box.height = static_cast<int>(sy * size.height);
    return box;
}
