// A number drawn with digit pictures cut from one strip of ten equal cells (0 to 9), optionally
// flying into place: levels, counts, damage numbers and battle count-downs.
#pragma once

#include "engine/render/Sprite.h"

namespace engine {
class Texture2D;
}

class WidgetNum : public engine::Sprite {
public:
    // The strip is a whole image file (kept in the texture cache while the widget lives). Shows
    // |value| with each digit scaled by `scale`; with `animate` the digits start side by side
    // at scale 1 and move to their places in `duration` seconds, and unless `keepSpread` move
    // back in another `duration`. Autoreleased; null when it cannot be built.
    static WidgetNum* create(const char* stripFile, int value, float scale, bool animate, bool keepSpread,
                             float duration);
    // As above with the strip a sprite frame (of a shared sheet, which stays in the cache).
    static WidgetNum* createWithFrameName(const char* frameName, int value, float scale, bool animate, bool keepSpread,
                                          float duration);

    WidgetNum() = default;
    // Releases the strip; a strip loaded from its own file also leaves the texture cache.
    ~WidgetNum() override;

    // Replaces the digits by those of `value`, with the settings given at creation.
    void ChangNum(int value);
    // The number shown (without sign).
    int getValue() const { return absValue; }

private:
    bool initStrip(engine::Texture2D* texture, const engine::Rect& rect, bool ownTexture, int value, float scale,
                   bool animate, bool keepSpread, float duration);
    void layoutDigits();

    engine::Rect stripRect;
    engine::Texture2D* stripTexture = nullptr;  // retained
    int absValue = 0;
    float digitScale = 1.0f;
    bool animate = false;
    bool keepSpread = false;
    float animDuration = 0.0f;
    bool ownsTexture = false;  // loaded from its own file, not a sheet's
};
