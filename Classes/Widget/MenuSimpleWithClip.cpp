/*
 * Tracks presses on a list and remembers the last activated item between touches. The begin step
 * filters the touch when clipping is on and records its start, the move step flags a drag and
 * drops the highlight, and the end step activates the item only if no drag was flagged. lastItem
 * is a plain pointer, so the removal methods clear it before the engine menu drops the child.
 */
#include "Widget/MenuSimpleWithClip.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

MenuSimpleWithClip* MenuSimpleWithClip::create()
{
    return createWithArray({});
}

MenuSimpleWithClip* MenuSimpleWithClip::createWithArray(const std::vector<engine::MenuItem*>& items)
{
    auto* menu = new (std::nothrow) MenuSimpleWithClip();
    if (menu && menu->initWithArray(items)) {
        menu->setSwallowTouches(false);
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool MenuSimpleWithClip::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    if (clipEnabled) {
        // This refusal needs the clip switch: with it off, allowReselect has no effect.
        if (!allowReselect && lastItem && getItemForTouch(touch) == lastItem) return false;
        // With clipping on and no view set, every touch is refused.
        if (!clipNode) return false;
        engine::Vec2 origin = clipNode->convertToWorldSpace(engine::Vec2::ZERO);
        const engine::Size& view = clipNode->getViewSize();
        if (!engine::Rect(origin.x, origin.y, view.width, view.height).containsPoint(touch->getLocation()))
            return false;
    }
    touchMoved = false;
    touchStart = touch->getLocation();
    return Menu::onTouchBegan(touch, event);
}

void MenuSimpleWithClip::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2& location = touch->getLocation();
    if (std::fabs(touchStart.x - location.x) >= DRAG_THRESHOLD ||
        std::fabs(touchStart.y - location.y) >= DRAG_THRESHOLD) {
        // Stays set for the rest of the touch, so moving back to the start does not bring the
        // press back.
        touchMoved = true;
        if (m_selectedItem) m_selectedItem->unselected();
    }
}

void MenuSimpleWithClip::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (m_state != State::TrackingTouch) engine::log("[Menu onTouchEnded] -- invalid state");
    engine::RefPtr<MenuSimpleWithClip> keep(this);
    if (engine::MenuItem* item = m_selectedItem; item && !touchMoved) {
        engine::RefPtr<engine::MenuItem> keepItem(item);
        // The old choice loses its highlight before the new item's callback runs.
        if (lastItem && lastItem != item) lastItem->unselected();
        item->activate();
        // Remember only an item that is still ours after its callback.
        lastItem = item->getParent() == this ? item : nullptr;
        // Also taken when the callback removed the item; keepItem still holds it, so unselected()
        // can be called on it.
        if (!keepSelected || !lastItem) {
            item->unselected();
            lastItem = nullptr;
            m_selectedItem = nullptr;
        }
    }
    m_state = State::Waiting;
}

void MenuSimpleWithClip::removeChild(engine::Node* child, bool cleanup)
{
    if (child && child == lastItem) lastItem = nullptr;
    Menu::removeChild(child, cleanup);
}

void MenuSimpleWithClip::removeAllChildrenWithCleanup(bool cleanup)
{
    lastItem = nullptr;
    Menu::removeAllChildrenWithCleanup(cleanup);
}
