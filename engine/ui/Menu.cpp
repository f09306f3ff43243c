/*
 * Turns a single finger's touch into selection and activation of menu items. The listener made in
 * initWithArray calls the four touch handlers, which share m_state and m_selectedItem: a touch
 * that begins on an item starts tracking, its moves shift the selection, and its end or cancel
 * returns the menu to Waiting. Removing children or leaving the stage in mid-touch also updates
 * this shared state, so later touch events don't act on an item that has gone.
 */
#include "engine/ui/Menu.h"

#include "engine/Log.h"
#include "engine/base/Director.h"
#include "engine/base/RefPtr.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/ui/MenuItem.h"

namespace engine {

Menu* Menu::create()
{
    return createWithArray({});
}

Menu* Menu::createWithItem(MenuItem* item)
{
    return createWithArray(item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items)
{
    auto* menu = new (std::nothrow) Menu();
    if (menu && menu->initWithArray(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init()
{
    return initWithArray({});
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items)
{
    if (!Layer::init()) return false;
    m_enabled = true;
    m_state = State::Waiting;
    m_selectedItem = nullptr;
    Size win = Director::getInstance()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Depth rises by one for each non-null item, so {A, null, B} gives A depth 0 and B depth 1.
    // Later items lie in front and win the touch where two overlap.
    int z = 0;
    for (MenuItem* item : items) {
        if (item) addChild(item, z++);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    if (!listener) return false;
    listener->setSwallowTouches(true);
    // The handlers are virtual, so subclasses change behaviour without a listener of their own.
    listener->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    m_touchListener = listener;
    return true;
}

void Menu::setSwallowTouches(bool swallow)
{
    if (m_touchListener) m_touchListener->setSwallowTouches(swallow);
}

bool Menu::isSwallowTouches() const
{
    return m_touchListener && m_touchListener->isSwallowTouches();
}

bool Menu::isVisibleOnScreen() const
{
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const
{
    if (!touch) return nullptr;
    const auto& children = getChildren();
    // Front-most first: the reverse of draw order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        // Children that aren't menu items, and hidden or disabled items, are passed over, so they
        // don't block an item behind them.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // In the item's own space its rectangle starts at (0, 0) wherever the item is placed, so
        // the size alone describes the area to test.
        Vec2 local = item->convertToNodeSpace(touch->getLocation());
        const Size& size = item->getContentSize();
        if (Rect(0, 0, size.width, size.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch, Event*)
{
    // While one touch is tracked the state isn't Waiting, so a second finger is refused here.
    if (m_state != State::Waiting || !m_enabled || !isVisibleOnScreen()) return false;
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    m_state = State::TrackingTouch;
    m_selectedItem = item;
    item->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*)
{
    if (m_state != State::TrackingTouch) return;
    MenuItem* item = getItemForTouch(touch);
    // Staying on the same item, or staying off all of them, must not repeat the selection calls.
    if (item == m_selectedItem) return;
    if (m_selectedItem) m_selectedItem->unselected();
    m_selectedItem = item;
    if (m_selectedItem) m_selectedItem->selected();
}

void Menu::onTouchEnded(Touch*, Event*)
{
    if (m_state != State::TrackingTouch) log("[Menu onTouchEnded] -- invalid state");
    // The item's callback may remove the menu.
    RefPtr<Menu> keep(this);
    if (MenuItem* item = m_selectedItem) {
        RefPtr<MenuItem> keepItem(item);
        // Unselecting comes first, so the callback already sees the item in its unselected state.
        // The extra reference keeps the item usable if the callback removes it from the menu.
        item->unselected();
        item->activate();
    }
    m_state = State::Waiting;
}

void Menu::onTouchCancelled(Touch*, Event*)
{
    if (m_state != State::TrackingTouch) log("[Menu onTouchCancelled] -- invalid state");
    RefPtr<Menu> keep(this);
    if (m_selectedItem) m_selectedItem->unselected();
    m_state = State::Waiting;
}

void Menu::removeChild(Node* child, bool cleanup)
{
    // Cleared before the base call, because the removal may destroy the child. Tracking goes on
    // with nothing selected until the finger moves onto another item.
    if (child && child == m_selectedItem) m_selectedItem = nullptr;
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup)
{
    m_selectedItem = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit()
{
    // A menu leaving the stage mid-touch gets no end for it: drop the touch now.
    if (m_state == State::TrackingTouch) {
        // The highlight is taken off without activating the item, as for a cancelled touch.
        if (m_selectedItem) m_selectedItem->unselected();
        m_state = State::Waiting;
    }
    Layer::onExit();
}

}  // namespace engine
