// Lays text out in lines for a label (wrapping at spaces, and anywhere between CJK characters)
// and rasterises it with outline and shadow into a premultiplied RGBA picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

namespace engine {

class FontFreeType;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TextStyle {
    FontFreeType* font = nullptr;  // with the outline width below when there is an outline
    Color4B textColor{255, 255, 255, 255};
    int outlineSize = 0;  // pixels; 0 for none
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Color4B shadowColor{0, 0, 0, 255};
    Vec2 shadowOffset;  // points, y up
    TextHAlignment hAlign = TextHAlignment::LEFT;
    TextVAlignment vAlign = TextVAlignment::TOP;
    float maxLineWidth = 0;  // 0: lines end only at newlines
    Size dimensions;         // 0 x 0: the box fits the text
};

class TextLayout {
public:
    struct Line {
        std::u32string text;
        int width = 0;
    };

    // Breaks text into lines no wider than `maxLineWidth` (when > 0). A word wider than the
    // limit is cut where it must; spaces at a break are dropped.
    static std::vector<Line> wrap(FontFreeType* font, const std::u32string& text, float maxLineWidth);
    static bool isCJK(char32_t c);

    // Lays out and measures; the size includes outline and shadow room.
    void layout(const std::u32string& text, const TextStyle& style);
    const Size& getSize() const { return m_size; }
    const std::vector<Line>& getLines() const { return m_lines; }

    // Draws the laid-out text into rows of premultiplied RGBA, top row first, of getSize()
    // rounded up. Empty when the size is zero.
    std::vector<uint8_t> rasterise(int* width, int* height) const;

private:
    int lineWidth(const std::u32string& s) const;

    TextStyle m_style;
    std::vector<Line> m_lines;
    Size m_size;
    int m_textWidth = 0;
    int m_textHeight = 0;
};

}  // namespace engine
