/*
 * Turns one entry of a sheet into a SpriteSheetFrame and tests whether it fits its texture.
 * readSpriteSheetFrame picks the keys by format, takes packed numbers apart with readNumbers, then
 * runs the same checks whatever the format. spriteSheetFrameFits tests position and extent but not
 * the sign of the size, so it should follow a successful read.
 */
#include "engine/render/SpriteSheetFrame.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// The numbers of a "{{x,y},{w,h}}" or "{x,y}" text, in order; missing ones are 0.
void readNumbers(const std::string& text, float* out, int count)
{
    const char* p = text.c_str();
    // "{{2,4},{30,40}}" gives 2, 4, 30, 40. With two numbers wanted, "{5}" gives 5 and 0.
    for (int i = 0; i < count; ++i) {
        while (*p && !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '-' || *p == '+' || *p == '.')) ++p;
        if (!*p) {
            out[i] = 0;
            continue;
        }
        char* end = nullptr;
        out[i] = std::strtof(p, &end);
        // A lone sign or dot is no number: strtof leaves end at p and yields 0. Stepping over that
        // character keeps the next slot from reading it again.
        p = end > p ? end : p + 1;
    }
}

Rect rectFromString(const std::string& text)
{
    float v[4];
    readNumbers(text, v, 4);
    return Rect(v[0], v[1], v[2], v[3]);
}

Vec2 pointFromString(const std::string& text)
{
    float v[2];
    readNumbers(text, v, 2);
    return Vec2(v[0], v[1]);
}

Size sizeFromString(const std::string& text)
{
    float v[2];
    readNumbers(text, v, 2);
    return Size(v[0], v[1]);
}

const Value& field(const ValueMap& map, const char* key)
{
    static const Value kNull;
    auto it = map.find(key);
    return it == map.end() ? kNull : it->second;
}

}  // namespace

bool readSpriteSheetFrame(const ValueMap& f, int format, SpriteSheetFrame* spec)
{
    switch (format) {
    case 0:
        spec->rect = Rect(field(f, "x").asFloat(), field(f, "y").asFloat(), field(f, "width").asFloat(),
                          field(f, "height").asFloat());
        spec->offset = Vec2(field(f, "offsetX").asFloat(), field(f, "offsetY").asFloat());
        // The sign of the original size is dropped, so -64 reads as 64. A negative size in the
        // rectangle itself is refused at the end.
        spec->originalSize =
            Size(std::fabs(field(f, "originalWidth").asFloat()), std::fabs(field(f, "originalHeight").asFloat()));
        break;
    case 1:
    case 2:
        spec->rect = rectFromString(field(f, "frame").asString());
        // Formats 1 and 2 share their keys, but the rotated flag counts in format 2 alone.
        spec->rotated = format == 2 && field(f, "rotated").asBool();
        spec->offset = pointFromString(field(f, "offset").asString());
        spec->originalSize = sizeFromString(field(f, "sourceSize").asString());
        break;
    case 3: {
        Size size = sizeFromString(field(f, "spriteSize").asString());
        Rect textureRect = rectFromString(field(f, "textureRect").asString());
        // The origin comes from textureRect. The size is spriteSize when its width is above zero,
        // otherwise the one in textureRect.
        spec->rect = Rect(textureRect.origin, size.width > 0 ? size : textureRect.size);
        spec->rotated = field(f, "textureRotated").asBool();
        spec->offset = pointFromString(field(f, "spriteOffset").asString());
        spec->originalSize = sizeFromString(field(f, "spriteSourceSize").asString());
        for (const Value& alias : field(f, "aliases").asValueVector()) spec->aliases.push_back(alias.asString());
        break;
    }
    default:
        return false;
    }
    // A number the text can't hold (nan, or past the float range) would slip through every comparison.
    const float all[] = {spec->rect.origin.x, spec->rect.origin.y, spec->rect.size.width,    spec->rect.size.height,
                         spec->offset.x,      spec->offset.y,      spec->originalSize.width, spec->originalSize.height};
    for (float v : all)
        if (!std::isfinite(v)) return false;
    // Without a usable original size the frame counts as untrimmed. One bad side replaces both, so
    // width and height stay a pair from the same source.
    if (spec->originalSize.width <= 0 || spec->originalSize.height <= 0) spec->originalSize = spec->rect.size;
    // A zero size passes; a negative one fails.
    return spec->rect.size.width >= 0 && spec->rect.size.height >= 0;
}

bool spriteSheetFrameFits(const SpriteSheetFrame& spec, float wide, float high)
{
    // A rotated frame occupies its height across and its width down the sheet.
    float across = spec.rotated ? spec.rect.size.height : spec.rect.size.width;
    float down = spec.rotated ? spec.rect.size.width : spec.rect.size.height;
    // Touching the edge is allowed. A rotated 30 x 50 frame at (100, 0) covers x 100 to 150 and y
    // 0 to 30, so it fits a texture 150 wide but not one of 149.
    return spec.rect.origin.x >= 0 && spec.rect.origin.y >= 0 && spec.rect.origin.x + across <= wide &&
           spec.rect.origin.y + down <= high;
}

}  // namespace engine
