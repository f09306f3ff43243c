// Feeds arbitrary texts as the fields of one sprite-sheet frame, in every sheet format: a frame that
// is taken holds finite numbers only, and one that fits lies inside its texture.
#include "engine/platform/Value.h"
#include "engine/render/SpriteSheetFrame.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// The keys every format reads; each gets the next piece of the input (pieces end at byte 0).
const char* const kKeys[] = {"x",
                             "y",
                             "width",
                             "height",
                             "offsetX",
                             "offsetY",
                             "originalWidth",
                             "originalHeight",
                             "frame",
                             "rotated",
                             "offset",
                             "sourceSize",
                             "spriteSize",
                             "textureRect",
                             "textureRotated",
                             "spriteOffset",
                             "spriteSourceSize"};

}  // namespace

// Byte 0 picks the format, bytes 1 and 2 the texture size, and the rest is split into field texts.
// A frame the reader refuses ends the run quietly; only accepted frames are checked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3) return 0;
    const int format = data[0] % 5;
    // Sizes run from 0 to 2040 in steps of 8, so a texture without any area is tried too.
    const float wide = static_cast<float>(data[1]) * 8;
    const float high = static_cast<float>(data[2]) * 8;
    std::string rest(reinterpret_cast<const char*>(data + 3), size - 3);
    engine::ValueMap entry;
    size_t at = 0;
    for (const char* key : kKeys) {
        // Keys left over when the text runs out stay absent from the map. For "12", byte 0, "34"
        // the pieces are x = "12" and y = "34"; then at is 6, past the size of 5, and width is
        // never set. A byte 0 at the very end gives the next key an empty text instead.
        if (at > rest.size()) break;
        size_t end = rest.find('\0', at);
        if (end == std::string::npos) end = rest.size();
        entry[key] = engine::Value(rest.substr(at, end - at));
        at = end + 1;
    }
    engine::ValueVector aliases;
    aliases.push_back(engine::Value(std::string("alias")));
    entry["aliases"] = engine::Value(aliases);

    engine::SpriteSheetFrame frame;
    if (!engine::readSpriteSheetFrame(entry, format, &frame)) return 0;
    const float all[] = {frame.rect.origin.x, frame.rect.origin.y, frame.rect.size.width,    frame.rect.size.height,
                         frame.offset.x,      frame.offset.y,      frame.originalSize.width, frame.originalSize.height};
    // This comes before the range checks because a NaN compares false with everything and would
    // pass them.
    for (float v : all)
        if (!std::isfinite(v)) std::abort();
    if (frame.rect.size.width < 0 || frame.rect.size.height < 0) std::abort();
    if (engine::spriteSheetFrameFits(frame, wide, high)) {
        // A rotated frame lies on its side in the texture: a 30 by 50 frame at (10, 0) covers x up
        // to 60 and y up to 30.
        float across = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
        float down = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
        if (frame.rect.origin.x < 0 || frame.rect.origin.y < 0 || frame.rect.origin.x + across > wide ||
            frame.rect.origin.y + down > high)
            std::abort();
    }
    return 0;
}
