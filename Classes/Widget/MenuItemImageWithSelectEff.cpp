/*
 * Adds one effect node to an image item's selection. setSelectEff() only stores and retains the
 * node; the first selected() adds it as a tagged child, and later selections find it by that tag
 * and toggle its visibility. The item's own reference keeps the node alive apart from the child
 * list.
 */
#include "Widget/MenuItemImageWithSelectEff.h"

MenuItemImageWithSelectEff* MenuItemImageWithSelectEff::create(const std::string& normalFile,
                                                               const std::string& selectedFile,
                                                               const std::string& disabledFile,
                                                               const Callback& callback)
{
    auto* item = new (std::nothrow) MenuItemImageWithSelectEff();
    if (item && item->initWithFiles(normalFile, selectedFile, disabledFile, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemImageWithSelectEff* MenuItemImageWithSelectEff::create(engine::Node* normal, engine::Node* selected,
                                                               engine::Node* disabled, const Callback& callback)
{
    auto* item = new (std::nothrow) MenuItemImageWithSelectEff();
    if (item && item->initWithNodes(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemImageWithSelectEff::~MenuItemImageWithSelectEff()
{
    if (m_effect) m_effect->release();
}

void MenuItemImageWithSelectEff::setSelectEff(engine::Node* node, int zOrder, const engine::Vec2& position)
{
    // Retaining before the old effect is released lets the same node be set again without being
    // freed in between.
    if (node) node->retain();
    if (m_effect) {
        // Taken out only when it hangs here; an effect under another parent loses just this item's
        // reference.
        if (m_effect->getParent() == this) removeChild(m_effect, true);
        m_effect->release();
    }
    m_effect = node;
    m_effectZ = zOrder;
    m_effectPosition = position;
}

void MenuItemImageWithSelectEff::selected()
{
    MenuItemImage::selected();
    if (!m_effect) return;
    if (engine::Node* shown = getChildByTag(TAG_SELECT_EFFECT)) {
        shown->setVisible(true);
        return;
    }
    if (m_effect->getParent()) return;  // someone else's child: leave it where it is
    m_effect->setAnchorPoint(engine::Vec2::ZERO);
    m_effect->setPosition(m_effectPosition);
    addChild(m_effect, m_effectZ, TAG_SELECT_EFFECT);
}

void MenuItemImageWithSelectEff::unselected()
{
    // Hidden rather than removed, so the next selected() finds it by tag and skips the set-up.
    if (engine::Node* shown = getChildByTag(TAG_SELECT_EFFECT)) shown->setVisible(false);
    MenuItemImage::unselected();
}
