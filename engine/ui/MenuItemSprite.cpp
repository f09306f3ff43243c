/*
 * Keeps up to three child nodes in one place and makes one of them visible. The image setters and
 * the state changes all finish in updateImagesVisibility, which chooses the node from the enabled
 * and selected flags.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {
namespace {

// Tags of the image children, so callers' own children with other tags are left alone.
constexpr int kNormalTag = 0x1001;
constexpr int kSelectedTag = 0x1002;
constexpr int kDisabledTag = 0x1003;

}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback)
{
    auto* item = new (std::nothrow) MenuItemSprite();
    if (item && item->initWithNodes(normal, selected, disabled, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback)
{
    return create(normal, selected, nullptr, callback);
}

bool MenuItemSprite::initWithNodes(Node* normal, Node* selected, Node* disabled, const Callback& callback)
{
    if (!normal) return false;
    if (!initWithCallback(callback)) return false;
    // The normal image goes in first, as it sets the item's size and is what the other two states
    // fall back to.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Swaps the child held in a slot, which is a reference to one of the three members. A null image
// just empties the slot.
void MenuItemSprite::replace(Node*& slot, Node* image, int tag)
{
    // Setting the same node again would otherwise remove it with cleanup before adding it back.
    if (image == slot) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (!image) return;
    if (image->getParent()) image->removeFromParentAndCleanup(false);
    image->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    image->setPosition(Vec2::ZERO);
    addChild(image, 0, tag);
}

void MenuItemSprite::setNormalImage(Node* image)
{
    replace(m_normal, image, kNormalTag);
    // Only the normal image sets the size, so the touch area doesn't change when another image is
    // shown.
    if (m_normal) setContentSize(m_normal->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image)
{
    replace(m_selectedImage, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image)
{
    replace(m_disabled, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected()
{
    // The flag must change before the visibility update reads it.
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected()
{
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled)
{
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility()
{
    // Disabled outranks selected: a disabled item that is also selected shows the disabled image,
    // or the normal one if there is none, but not the selected image.
    Node* shown = m_normal;
    if (!m_enabled && m_disabled) {
        shown = m_disabled;
    } else if (m_enabled && m_selected && m_selectedImage) {
        shown = m_selectedImage;
    }
    if (m_normal) m_normal->setVisible(m_normal == shown);
    if (m_selectedImage) m_selectedImage->setVisible(m_selectedImage == shown);
    if (m_disabled) m_disabled->setVisible(m_disabled == shown);
}

}  // namespace engine
