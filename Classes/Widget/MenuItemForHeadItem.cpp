/*
 * Builds a sprite item and hangs the shown picture from its left or right edge. Set-up places the
 * pictures once; after that each selection change runs the engine item's own step, gives the item
 * the size of the picture now shown and calls place(), which reads the stored style and the
 * current content size.
 */
#include "Widget/MenuItemForHeadItem.h"

#include "engine/render/Sprite.h"

MenuItemForHeadItem* MenuItemForHeadItem::createWithSprite(int style, engine::Node* normal, engine::Node* selected,
                                                           const Callback& callback)
{
    auto* item = new (std::nothrow) MenuItemForHeadItem();
    if (item && item->initHead(style, normal, selected, callback)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItemForHeadItem* MenuItemForHeadItem::createWithImageName(int style, const std::string& normalFile,
                                                              const std::string& selectedFile, const Callback& callback)
{
    // An empty name means no selected picture, so selected() then leaves size and placement alone.
    engine::Node* selected = selectedFile.empty() ? nullptr : engine::Sprite::create(selectedFile);
    return createWithSprite(style, engine::Sprite::create(normalFile), selected, callback);
}

bool MenuItemForHeadItem::initHead(int style, engine::Node* normal, engine::Node* selected, const Callback& callback)
{
    m_style = style;
    if (!initWithNodes(normal, selected, nullptr, callback)) return false;
    place(getNormalImage());
    if (getSelectedImage()) place(getSelectedImage());
    return true;
}

void MenuItemForHeadItem::selected()
{
    MenuItemSprite::selected();
    if (engine::Node* image = getSelectedImage()) {
        // The size must change before place(), which takes the edge and the middle from it.
        setContentSize(image->getContentSize());
        place(image);
    }
}

void MenuItemForHeadItem::unselected()
{
    MenuItemSprite::unselected();
    if (engine::Node* image = getNormalImage()) {
        setContentSize(image->getContentSize());
        place(image);
    }
}

void MenuItemForHeadItem::place(engine::Node* image)
{
    const engine::Size& size = getContentSize();
    if (m_style == HeadItem_Style_Right) {
        // An item of 100 x 80 puts the anchor at (100, 40), so an unscaled picture 60 wide covers
        // x from 40 to 100.
        image->setAnchorPoint(engine::Vec2(1, 0.5f));
        image->setPosition(size.width, size.height / 2);
    } else if (m_style == HeadItem_Style_Left) {
        image->setAnchorPoint(engine::Vec2(0, 0.5f));
        image->setPosition(0, size.height / 2);
    }
}
