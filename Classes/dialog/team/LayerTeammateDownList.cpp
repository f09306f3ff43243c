// The member-details layer: a touch listener that refuses every touch.
#include "dialog/team/LayerTeammateDownList.h"

#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"

// The base init runs before initItem, which attaches a listener to the layer; if either fails the
// layer is deleted and the caller gets null.
LayerTeammateDownList* LayerTeammateDownList::create(QuorGameObjMemberInfo* member)
{
    auto* layer = new LayerTeammateDownList();
    if (!layer->init() || !layer->initItem(member)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerTeammateDownList::initItem(QuorGameObjMemberInfo*)
{
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(false);
    // Returning false leaves the touch unclaimed, so no move or end follows here and listeners
    // below can still get it.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return false; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    return true;
}
