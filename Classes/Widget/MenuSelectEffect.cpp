/*
 * Keeps one item selected between touches by leaving m_selectedItem set when a touch ends. The
 * begin step decides whether the touch may replace that item and clears the old one first; the end
 * step activates whatever is selected.
 */
#include "Widget/MenuSelectEffect.h"

#include "engine/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/MenuItem.h"

MenuSelectEffect* MenuSelectEffect::create()
{
    return engine::createAutoreleased<MenuSelectEffect>();
}

bool MenuSelectEffect::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    engine::MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    // Refused before anything changes, so the current selection stays as it is.
    if (refuseReselect && item == m_selectedItem) return false;
    if (m_selectedItem && m_selectedItem != item) ClearSelectItem();
    return Menu::onTouchBegan(touch, event);
}

void MenuSelectEffect::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (m_state != State::TrackingTouch) engine::log("[Menu onTouchEnded] -- invalid state");
    engine::RefPtr<MenuSelectEffect> keep(this);
    if (engine::MenuItem* item = m_selectedItem) {
        engine::RefPtr<engine::MenuItem> keepItem(item);
        item->activate();
    }
    m_state = State::Waiting;
}

void MenuSelectEffect::removeAllChildrenWithCleanup(bool cleanup)
{
    // Must come first, while the item still exists: the callback and unselected() both use it.
    ClearSelectItem();
    Menu::removeAllChildrenWithCleanup(cleanup);
}

void MenuSelectEffect::ClearSelectItem()
{
    engine::MenuItem* item = m_selectedItem;
    if (!item) return;
    if (deselectTarget && deselectSelector) (deselectTarget->*deselectSelector)(item);
    item->unselected();
    m_selectedItem = nullptr;
}
