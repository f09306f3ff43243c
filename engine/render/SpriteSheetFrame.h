// One frame of a sprite sheet's "frames" dictionary, as the sheet's property list gives it, and
// whether it lies inside the sheet's texture. Sheets come with resource updates: every value is checked.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/platform/Value.h"

namespace engine {

struct SpriteSheetFrame {
    Rect rect;  // in texture pixels
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
    std::vector<std::string> aliases;
};

// Reads one entry of "frames" in the sheet format `format` (0 to 3). False for an unknown format, a
// negative size or a value that is not a finite number.
bool readSpriteSheetFrame(const ValueMap& entry, int format, SpriteSheetFrame* frame);
// Whether the frame (rotated or not) lies inside a texture of `wide` x `high` pixels.
bool spriteSheetFrameFits(const SpriteSheetFrame& frame, float wide, float high);

}  // namespace engine
