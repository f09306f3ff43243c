/*
 * Takes presses only inside the visible part of the scroll view that holds the menu, and keeps the
 * activated item selected after release. Pressing a different item first deselects the old one
 * through ClearSelectItem, which also informs the registered target.
 */
#include "Widget/MenuInScrollView.h"

#include "engine/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/ScrollView.h"

namespace {

// A scroll view puts its children into its container, so the view is the parent or above it.
engine::ScrollView* owningView(const engine::Node* menu)
{
    // Covers a menu placed in the view's container as well as one whose direct parent is the view;
    // deeper nesting finds no view.
    engine::Node* parent = menu->getParent();
    if (auto* view = dynamic_cast<engine::ScrollView*>(parent)) return view;
    return parent ? dynamic_cast<engine::ScrollView*>(parent->getParent()) : nullptr;
}

}  // namespace

MenuInScrollView* MenuInScrollView::create()
{
    return engine::createAutoreleased<MenuInScrollView>();
}

bool MenuInScrollView::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    // Worked out anew at each press because the view may have moved. An empty rectangle, as
    // without a view, means no clipping.
    viewRect = engine::Rect();
    if (engine::ScrollView* view = owningView(this)) {
        engine::Vec2 origin = view->convertToWorldSpace(engine::Vec2::ZERO);
        viewRect = engine::Rect(origin.x, origin.y, view->getViewSize().width, view->getViewSize().height);
    }
    if (viewRect.size.width != 0 && viewRect.size.height != 0 && !viewRect.containsPoint(touch->getLocation())) {
        return false;
    }
    engine::MenuItem* item = getItemForTouch(touch);
    // A press that hits no item leaves the current selection as it was.
    if (!item) return false;
    if (m_selectedItem && m_selectedItem != item) ClearSelectItem();
    return Menu::onTouchBegan(touch, event);
}

void MenuInScrollView::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (m_state != State::TrackingTouch) engine::log("[Menu onTouchEnded] -- invalid state");
    // Activation may release the menu or the item, so both are held until the state is reset.
    engine::RefPtr<MenuInScrollView> keep(this);
    if (engine::MenuItem* item = m_selectedItem) {
        engine::RefPtr<engine::MenuItem> keepItem(item);
        item->activate();
    }
    m_state = State::Waiting;
}

void MenuInScrollView::ClearSelectItem()
{
    engine::MenuItem* item = m_selectedItem;
    if (!item) return;
    // The target is called while the item is still selected and still stored; both are undone
    // afterwards.
    if (deselectTarget && deselectSelector) (deselectTarget->*deselectSelector)(item);
    item->unselected();
    m_selectedItem = nullptr;
}
