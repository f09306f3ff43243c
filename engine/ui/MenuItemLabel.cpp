/*
 * Wraps one node as a menu item and swaps its colour with the enabled state. The label's own
 * colour is kept in m_colorBackup, and applyColor picks between it and the disabled colour.
 */
#include "engine/ui/MenuItemLabel.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback)
{
    auto* item = new (std::nothrow) MenuItemLabel();
    if (item && item->initWithLabel(label, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemLabel::initWithLabel(Node* label, const Callback& callback)
{
    if (!initWithCallback(callback)) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label)
{
    if (label == m_label) return;
    if (m_label) removeChild(m_label, true);
    m_label = label;
    if (!label) {
        setContentSize(Size::ZERO);
        return;
    }
    if (label->getParent()) label->removeFromParentAndCleanup(false);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2::ZERO);
    addChild(label);
    // The colour must be saved before applyColor runs, which may tint the label at once if the
    // item is already disabled.
    m_colorBackup = label->getColor();
    setContentSize(label->getContentSize());
    applyColor();
}

void MenuItemLabel::setDisabledColor(const Color3B& color)
{
    m_disabledColor = color;
    applyColor();
}

void MenuItemLabel::setEnabled(bool enabled)
{
    // Disabling twice must stop here; otherwise the second call would save the disabled tint as
    // the label's own colour, and enabling would no longer bring the real one back.
    if (m_enabled == enabled) return;
    // Remember the label's own colour before tinting it.
    if (!enabled && m_label) m_colorBackup = m_label->getColor();
    MenuItem::setEnabled(enabled);
    applyColor();
}

void MenuItemLabel::applyColor()
{
    if (m_label) m_label->setColor(m_enabled ? m_colorBackup : m_disabledColor);
}

}  // namespace engine
