/*
 * Moves a node along a straight line by adding a growing share of a vector to a start point. The
 * move to a point reuses this and works out its vector on start, from the node's position at that
 * moment.
 */
#include "engine/actions/ActionMove.h"

#include "engine/Log.h"
#include "engine/nodes/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createAutoreleased<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    m_delta = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Equal values mean that the first update sees no outside shift yet.
    m_start = m_previous = target->getPosition();
}

void MoveBy::update(float t)
{
    if (!m_target) return;
    // Whatever moved the node since the last frame shifts the path by the same amount.
    m_start += m_target->getPosition() - m_previous;
    // With start 0 and delta 100, a push of 10 made meanwhile raises the start to 10, so the move
    // ends at 110.
    Vec2 position = m_start + m_delta * t;
    m_target->setPosition(position);
    m_previous = position;
}

MoveBy* MoveBy::reverse() const
{
    return MoveBy::create(m_duration, -m_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    m_end = position;
    return MoveBy::init(duration, Vec2());
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    m_delta = m_end - target->getPosition();
}

MoveBy* MoveTo::reverse() const
{
    log("MoveTo::reverse: a move to a point has no reverse");
    return nullptr;
}

}  // namespace engine
