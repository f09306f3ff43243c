/*
 * Handles one touch from press to release for a list of items. The begin step makes its own
 * refusals before it changes shared state, then hands over to the engine menu and starts the
 * long-press count if enabled; moves can turn the touch into a drag; the end step activates the
 * item and settles which one is kept. keptItem carries the choice from one touch to the next.
 */
#include "Widget/MenuSimple.h"

#include <cmath>

#include "core/GameDelegateBase.h"
#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/ScrollView.h"

namespace {

// A rectangle of `size` with its bottom-left corner at `node`'s origin in world space.
engine::Rect worldRect(const engine::Node* node, const engine::Size& size)
{
    // An origin at (100, 50) with size 300 x 200 gives x from 100 to 400 and y from 50 to 250; the
    // node's scale is not applied to the size.
    engine::Vec2 origin = node->convertToWorldSpace(engine::Vec2::ZERO);
    return engine::Rect(origin.x, origin.y, size.width, size.height);
}

}  // namespace

MenuSimple* MenuSimple::create(bool swallowTouches)
{
    auto* menu = new (std::nothrow) MenuSimple();
    if (menu && menu->init()) {
        menu->setSwallowTouches(swallowTouches);
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

MenuSimple::~MenuSimple()
{
    // Calling the delegate here would reach an owner that may already be going away.
    dropLongPress();
    delete longPressDelegate;
    longPressDelegate = nullptr;
}

bool MenuSimple::onTouchBegan(engine::Touch* touch, engine::Event* event)
{
    const engine::Vec2& location = touch->getLocation();
    if (!worldRect(this, getContentSize()).containsPoint(location)) return false;

    engine::MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    if (item == keptItem && !allowReselect) return false;
    if (ownerTableView && !worldRect(ownerTableView, ownerTableView->getViewSize()).containsPoint(location)) {
        return false;
    }

    touchMoved = false;
    touchStart = location;
    if (!Menu::onTouchBegan(touch, event)) return false;

    if (longPressEnabled) {
        // Clears what an earlier press left before counting starts; a delegate therefore gets a
        // null at the start of a press too.
        stopUpdate();
        scheduleUpdate();
    }
    relayoutChildPos();
    return true;
}

void MenuSimple::onTouchMoved(engine::Touch* touch, engine::Event*)
{
    const engine::Vec2& location = touch->getLocation();
    if (std::fabs(touchStart.x - location.x) >= DRAG_THRESHOLD ||
        std::fabs(touchStart.y - location.y) >= DRAG_THRESHOLD) {
        touchMoved = true;
        // The kept item stays highlighted during a drag because it is still the current choice.
        if (m_selectedItem && m_selectedItem != keptItem) m_selectedItem->unselected();
    }
    relayoutChildPos();
}

void MenuSimple::onTouchEnded(engine::Touch*, engine::Event*)
{
    if (m_state != State::TrackingTouch) engine::log("[Menu onTouchEnded] -- invalid state");
    engine::RefPtr<MenuSimple> keep(this);

    bool longPressed = false;
    if (longPressEnabled) {
        // Read before stopUpdate(), which sets the flag back to false.
        longPressed = longPressReached;
        stopUpdate();
    }

    if (engine::MenuItem* item = m_selectedItem; item && !touchMoved) {
        engine::RefPtr<engine::MenuItem> keepItem(item);
        if (keptItem && keptItem != item) keptItem->unselected();
        // A long press skips the activation only: the item still goes through the keep step below.
        if (!(longPressEnabled && longPressed)) item->activate();
        // The callback may have removed the item (a list rebuilt from its own row): keep only a
        // child, never a pointer to a node that is about to go.
        if (item->getParent() == this) {
            keptItem = item;
            if (!keepSelected) {
                item->unselected();
                keptItem = nullptr;
                m_selectedItem = nullptr;
            }
        } else {
            keptItem = nullptr;
            m_selectedItem = nullptr;
        }
        relayoutChildPos();
    }
    m_state = State::Waiting;
}

void MenuSimple::onTouchCancelled(engine::Touch* touch, engine::Event* event)
{
    engine::RefPtr<MenuSimple> keep(this);
    if (longPressEnabled) stopUpdate();
    Menu::onTouchCancelled(touch, event);
}

void MenuSimple::update(float dt)
{
    pressTime += dt;
    // With frames of 0.25 s the first adds up to 0.25 and reports nothing; the second reaches 0.5
    // and does.
    if (pressTime >= LONG_PRESS_SECONDS) {
        longPressReached = true;
        if (longPressDelegate) longPressDelegate->Invoke(m_selectedItem);
    }
}

void MenuSimple::removeAllChildrenWithCleanup(bool cleanup)
{
    keptItem = nullptr;
    Menu::removeAllChildrenWithCleanup(cleanup);
}

void MenuSimple::removeChild(engine::Node* child, bool cleanup)
{
    // keptItem is not owned, so it must be cleared before the child can be freed.
    if (child && child == keptItem) keptItem = nullptr;
    Menu::removeChild(child, cleanup);
}

void MenuSimple::onExit()
{
    dropLongPress();
    Menu::onExit();
}

// In a menu 200 high, items 52 high give h = 50: the first sits at y = 175 and top becomes 150,
// the second sits at 125. Other kinds of child are skipped and take up no room, and a null child
// ends the pass.
void MenuSimple::relayoutChildPos()
{
    if (!relayoutEnabled) return;
    const auto& children = getChildren();
    if (children.empty()) return;
    int top = static_cast<int>(getContentSize().height);
    for (engine::Node* child : children) {
        if (!child) break;
        if (!dynamic_cast<engine::MenuItemImage*>(child)) continue;
        float h = child->getContentSize().height - RELAYOUT_OVERLAP;
        child->setPositionY(top - h / 2);
        top = static_cast<int>(top - h);
    }
}

void MenuSimple::stopUpdate()
{
    pressTime = 0.0f;
    if (engine::Director::peekInstance()) unscheduleUpdate();
    longPressReached = false;
    if (longPressDelegate) longPressDelegate->Invoke(nullptr);
}

// Quiet counterpart of stopUpdate() for onExit() and the destructor, where the delegate must not
// be called.
void MenuSimple::dropLongPress()
{
    pressTime = 0.0f;
    longPressReached = false;
    if (engine::Director::peekInstance()) unscheduleUpdate();
}
