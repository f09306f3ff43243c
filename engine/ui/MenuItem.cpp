/*
 * Holds what menu items share: a callback and the enabled and selected flags. The selection calls
 * only record the flag, while activation checks the enabled flag and runs the callback; subclasses
 * add the visible changes on top.
 */
#include "engine/ui/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create()
{
    return create(Callback());
}

MenuItem* MenuItem::create(const Callback& callback)
{
    auto* item = new (std::nothrow) MenuItem();
    if (item && item->initWithCallback(callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItem::init()
{
    return initWithCallback(Callback());
}

bool MenuItem::initWithCallback(const Callback& callback)
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    m_callback = callback;
    m_enabled = true;
    m_selected = false;
    return true;
}

void MenuItem::activate()
{
    // An item without a callback does nothing here, since calling an empty std::function would
    // throw.
    if (!m_enabled || !m_callback) return;
    RefPtr<MenuItem> keep(this);
    // A copy, so a callback that replaces the item's callback doesn't destroy the running one.
    Callback callback = m_callback;
    callback(this);
}

void MenuItem::selected()
{
    m_selected = true;
}

void MenuItem::unselected()
{
    m_selected = false;
}

void MenuItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
}

Rect MenuItem::rect() const
{
    const Size& size = getContentSize();
    Vec2 origin = getPosition();
    // The position names the anchor point, so the anchor's share of the size is subtracted to
    // reach the lower left corner: a 100 by 40 item at (50, 20) with a middle anchor starts at (0,
    // 0).
    if (!isIgnoreAnchorPointForPosition()) {
        origin.x -= size.width * getAnchorPoint().x;
        origin.y -= size.height * getAnchorPoint().y;
    }
    return Rect(origin, size);
}

}  // namespace engine
