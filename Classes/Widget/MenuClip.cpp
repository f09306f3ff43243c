/*
 * Filters presses by the clip node's rectangle in world coordinates, then lets the engine menu
 * pick the item. Moves only record whether the finger was dragged, and the release uses that to
 * decide between activating and merely unselecting.
 */
#include "Widget/MenuClip.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

MenuClip* MenuClip::create()
{
    return engine::createAutoreleased<MenuClip>();
}

bool MenuClip::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    if (!clipNode) return false;
    engine::Vec2 origin = clipNode->convertToWorldSpace(engine::Vec2::ZERO);
    auto* view = dynamic_cast<engine::ScrollView*>(clipNode);
    engine::Size size = view ? view->getViewSize() : clipNode->getContentSize();
    if (!engine::Rect(origin.x, origin.y, size.width, size.height).containsPoint(touch->getLocation())) return false;
    touchMoved = false;
    touchStart = touch->getLocation();
    return Menu::onTouchBegan(touch, event);
}

void MenuClip::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    // The axes are tested separately: 14 points across and 14 up is still a tap, 15 along either
    // is a drag. Moving back does not undo it.
    const engine::Vec2& location = touch->getLocation();
    if (std::fabs(touchStart.x - location.x) >= DRAG_THRESHOLD ||
        std::fabs(touchStart.y - location.y) >= DRAG_THRESHOLD) {
        touchMoved = true;
    }
}

void MenuClip::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (m_state != State::TrackingTouch) engine::log("[Menu onTouchEnded] -- invalid state");
    // The item's callback may remove this menu or the item; these references keep both alive until
    // the method is done.
    engine::RefPtr<MenuClip> keep(this);
    if (engine::MenuItem* item = m_selectedItem) {
        engine::RefPtr<engine::MenuItem> keepItem(item);
        item->unselected();
        if (!touchMoved) item->activate();
        // An item the callback took out of the menu is forgotten even with keepSelected, so no
        // pointer to it stays behind.
        if (!keepSelected || item->getParent() != this) {
            item->unselected();
            m_selectedItem = nullptr;
        }
    }
    m_state = State::Waiting;
}

void MenuClip::unSelectItem()
{
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = nullptr;
}
