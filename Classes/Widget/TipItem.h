// One toast: a short text on a stretched background that removes itself 1.5 s after it
// entered the scene.
#pragma once

#include <string>

#include "engine/render/Sprite.h"

class TipItem : public engine::Sprite {
public:
    // The toast for `text`, autoreleased; null when it cannot be built.
    static TipItem* create(std::string text);

    TipItem() = default;
    // Stops the toast's actions and logs "Dialog TipItem Remove".
    ~TipItem() override;

    // Builds the background ("comm/tipbg.png", sized to the text plus 16 x 10 points), the
    // label (size 22, centred, wrapping at the window width - 100) and the 1.5 s removal.
    bool initSelf(std::string text);
    // Stops the toast's actions and removes it from its parent.
    void destroySelf();
};
