/*
 * Marks a plain item as selected in one of two ways, settled at set-up. With an image name, a
 * hidden picture is made once and toggled; without one, m_mark stays null and a frame is created
 * on selection and removed on unselection.
 */
#include "Widget/MenuItemSimple.h"

#include "engine/render/NineSliceSprite.h"
#include "engine/render/Sprite.h"

MenuItemSimple* MenuItemSimple::create()
{
    return create(Callback());
}

MenuItemSimple* MenuItemSimple::create(const Callback& callback)
{
    return create(callback, std::string(), engine::Size());
}

MenuItemSimple* MenuItemSimple::create(const Callback& callback, const std::string& imageFile, const engine::Size& size)
{
    auto* item = new (std::nothrow) MenuItemSimple();
    if (item && item->initSimple(callback, imageFile, size)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool MenuItemSimple::initSimple(const Callback& callback, const std::string& imageFile, const engine::Size& size)
{
    if (!initWithCallback(callback)) return false;
    if (imageFile.empty()) return true;
    setContentSize(size);
    engine::Sprite* mark = engine::Sprite::create(imageFile);
    // A picture that cannot be made fails the whole set-up, and create() then deletes the item and
    // returns null.
    if (!mark) return false;
    mark->setPosition(size.width / 2, size.height / 2);
    mark->setVisible(false);
    addChild(mark);
    m_mark = mark;
    return true;
}

void MenuItemSimple::selected()
{
    if (m_mark) {
        m_mark->setVisible(true);
    } else if (!getChildByTag(TAG_SELECT_FRAME)) {
        // Read at each new selection, so the frame follows a size set after creation; the tag test
        // above prevents a second frame when selected() runs twice.
        const engine::Size& size = getContentSize();
        if (engine::NineSliceSprite* frame = engine::NineSliceSprite::create(SELECT_FRAME_FILE)) {
            frame->setContentSize(size);
            frame->setPosition(size.width / 2, size.height / 2);
            addChild(frame, 0, TAG_SELECT_FRAME);
        }
    }
    MenuItem::selected();
}

void MenuItemSimple::unselected()
{
    if (m_mark) {
        m_mark->setVisible(false);
    } else {
        removeChildByTag(TAG_SELECT_FRAME);
    }
    MenuItem::unselected();
}
