/*
 * Each touch runs through three steps that share touchStart and touchMoved: the begin step records
 * the start, the move step compares against it, and the end step unselects or activates the item.
 */
#include "Widget/MenuInScrollViewExt.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"

bool MenuInScrollViewExt::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    if (!MenuInScrollView::onTouchBegan(touch, event)) return false;
    touchMoved = false;
    touchStart = touch->getLocation();
    return true;
}

void MenuInScrollViewExt::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2& location = touch->getLocation();
    // Each axis is tested alone: a move of (12, 12) stays a press, (16, 0) is a drag, and moving
    // back does not undo it.
    if (std::fabs(touchStart.x - location.x) > DRAG_THRESHOLD ||
        std::fabs(touchStart.y - location.y) > DRAG_THRESHOLD) {
        touchMoved = true;
    }
}

void MenuInScrollViewExt::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (m_state != State::TrackingTouch) engine::log("[Menu onTouchEnded] -- invalid state");
    // Members are written after the item's callback, which may release the menu.
    engine::RefPtr<MenuInScrollViewExt> keep(this);
    if (engine::MenuItem* item = m_selectedItem) {
        engine::RefPtr<engine::MenuItem> keepItem(item);
        if (touchMoved) {
            item->unselected();
        } else {
            item->activate();
        }
    }
    touchMoved = false;
    m_state = State::Waiting;
}
