/*
 * Sizes a node to the window in init and pivots it about its middle, while its position places the
 * bottom-left corner.
 */
#include "engine/nodes/Layer.h"

#include "engine/base/Director.h"

namespace engine {

Layer* Layer::create()
{
    return createAutoreleased<Layer>();
}

bool Layer::init()
{
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

}  // namespace engine
