/*
 * Builds a button from two sprites of the same picture, one for each state, and an optional third
 * for the disabled state. Both public factories only make the sprites; createWithSprites owns the
 * new item until initialisation succeeds. initWithSprites then wraps the pressed picture in an
 * empty sprite before handing the images to the base class.
 */
#include "Widget/WidgetScaleMenuItem.h"

#include "engine/render/Sprite.h"

WidgetScaleMenuItem* WidgetScaleMenuItem::create(const char* imageFile, const Callback& callback, float pressScale,
                                                 const char* disabledFile)
{
    // The picture is loaded into two sprites because a node can have only one parent and the
    // pressed one is scaled.
    engine::Sprite* normal = engine::Sprite::create(imageFile ? imageFile : "");
    engine::Sprite* pressed = engine::Sprite::create(imageFile ? imageFile : "");
    engine::Sprite* disabled = disabledFile ? engine::Sprite::create(disabledFile) : nullptr;
    return createWithSprites(normal, pressed, disabled, callback, pressScale);
}

WidgetScaleMenuItem* WidgetScaleMenuItem::create(engine::SpriteFrame* frame, const Callback& callback, float pressScale,
                                                 engine::SpriteFrame* disabledFrame)
{
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrame(frame);
    engine::Sprite* pressed = engine::Sprite::createWithSpriteFrame(frame);
    engine::Sprite* disabled = disabledFrame ? engine::Sprite::createWithSpriteFrame(disabledFrame) : nullptr;
    return createWithSprites(normal, pressed, disabled, callback, pressScale);
}

WidgetScaleMenuItem* WidgetScaleMenuItem::createWithSprites(engine::Sprite* normal, engine::Sprite* pressed,
                                                            engine::Sprite* disabled, const Callback& callback,
                                                            float pressScale)
{
    auto* item = new WidgetScaleMenuItem();
    if (item->initWithSprites(normal, pressed, disabled, callback, pressScale)) {
        item->autorelease();
        return item;
    }
    // The item has not been autoreleased yet, so a failed one is deleted here.
    delete item;
    return nullptr;
}

bool WidgetScaleMenuItem::initWithSprites(engine::Sprite* normal, engine::Sprite* pressed, engine::Sprite* disabled,
                                          const Callback& callback, float pressScale)
{
    if (!normal || !pressed) return false;
    // The pressed image keeps the item's box; only the picture inside it shrinks.
    engine::Sprite* selected = engine::Sprite::create();
    if (!selected) return false;
    engine::Size size = normal->getContentSize();
    // For a 100 by 40 picture and a press scale of 0.9, the wrapper stays 100 by 40 and the
    // picture is drawn 90 by 36 around (50, 20). Scaling the wrapper itself would shrink the
    // item's box too.
    selected->setContentSize(size);
    pressed->setScale(pressScale);
    pressed->setPosition(size.width / 2, size.height / 2);
    selected->addChild(pressed);
    return initWithNodes(normal, selected, disabled, callback);
}
