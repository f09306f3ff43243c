// The standard image button: a sprite menu item whose pressed image is its own picture drawn
// smaller (by the press scale) in the middle of its box. It plays no sound; callbacks do.
#pragma once

#include "engine/ui/MenuItemSprite.h"

namespace engine {
class Sprite;
class SpriteFrame;
}  // namespace engine

class WidgetScaleMenuItem : public engine::MenuItemSprite {
public:
    // The picture is a whole image file; `disabledFile` may be null. A missing picture gives an
    // empty image (and a log line). Autoreleased; null only when the item cannot be built.
    static WidgetScaleMenuItem* create(const char* imageFile, const Callback& callback, float pressScale,
                                       const char* disabledFile);
    // As above from sprite frames; `disabledFrame` may be null.
    static WidgetScaleMenuItem* create(engine::SpriteFrame* frame, const Callback& callback, float pressScale,
                                       engine::SpriteFrame* disabledFrame);

    WidgetScaleMenuItem() = default;

private:
    static WidgetScaleMenuItem* createWithSprites(engine::Sprite* normal, engine::Sprite* pressed,
                                                  engine::Sprite* disabled, const Callback& callback, float pressScale);
    bool initWithSprites(engine::Sprite* normal, engine::Sprite* pressed, engine::Sprite* disabled,
                         const Callback& callback, float pressScale);
};
