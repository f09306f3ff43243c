// The common base of fighters and skill effects.
#include "fight/FightBaseNode.h"

bool FightBaseNode::init(const engine::Vec2& point)
{
    if (!engine::Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setPosition(point);
    return true;
}
