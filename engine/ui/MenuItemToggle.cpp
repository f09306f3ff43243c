/*
 * Cycles through a list of retained sub-items, with just the current one in the node tree.
 * Activation moves m_index on and swaps the child before the callback runs. Selection is passed to
 * the current sub-item, while enabling is passed to the whole list.
 */
#include "engine/ui/MenuItemToggle.h"

#include "engine/base/RefPtr.h"

namespace engine {
namespace {

constexpr int kCurrentItemTag = 0x1010;

}  // namespace

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, const Callback& callback)
{
    auto* item = new (std::nothrow) MenuItemToggle();
    if (item && item->initWithItems(items, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemToggle::initWithItems(const std::vector<MenuItem*>& items, const Callback& callback)
{
    if (!initWithCallback(callback)) return false;
    for (MenuItem* item : items) addSubItem(item);
    // With an empty list this is ignored, and the toggle stays without a shown state.
    setSelectedIndex(0);
    return true;
}

MenuItemToggle::~MenuItemToggle()
{
    for (MenuItem* item : m_subItems) item->release();
}

void MenuItemToggle::addSubItem(MenuItem* item)
{
    if (!item) return;
    // Sub-items that aren't shown have no parent to keep them alive, so the toggle holds its own
    // reference, which the destructor gives back.
    item->retain();
    item->setEnabled(m_enabled);  // a state added to a disabled toggle is disabled too
    m_subItems.push_back(item);
    if (m_subItems.size() == 1) setSelectedIndex(0);
}

void MenuItemToggle::setSelectedIndex(size_t index)
{
    if (index >= m_subItems.size()) return;
    m_index = index;
    MenuItem* item = m_subItems[index];
    Node* current = getChildByTag(kCurrentItemTag);
    if (current == item) return;
    // No cleanup, because the sub-item stays in the list and may be shown again.
    if (current) removeChild(current, false);
    if (item->getParent()) item->removeFromParentAndCleanup(false);
    addChild(item, 0, kCurrentItemTag);
    const Size& size = item->getContentSize();
    // The toggle takes the size of the current state, so its touch area can change with each step.
    // The sub-item is then centred in it.
    setContentSize(size);
    item->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    item->setPosition(size.width / 2, size.height / 2);
}

MenuItem* MenuItemToggle::getSelectedItem() const
{
    return m_index < m_subItems.size() ? m_subItems[m_index] : nullptr;
}

void MenuItemToggle::activate()
{
    if (!m_enabled) return;
    RefPtr<MenuItemToggle> keep(this);
    // The index wraps round: with three states, 2 goes to (2 + 1) % 3 = 0. The callback runs
    // afterwards and therefore reads the new index.
    if (!m_subItems.empty()) setSelectedIndex((m_index + 1) % m_subItems.size());
    MenuItem::activate();
}

void MenuItemToggle::selected()
{
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected()
{
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled)
{
    if (m_enabled == enabled) return;
    MenuItem::setEnabled(enabled);
    for (MenuItem* item : m_subItems) item->setEnabled(enabled);
}

}  // namespace engine
