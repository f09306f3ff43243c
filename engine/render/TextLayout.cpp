/*
 * Breaks text into lines, measures the block and paints it into a buffer of premultiplied RGBA
 * pixels. layout must run first: it copies the style, calls wrap and stores the lines, the text's
 * own extent and the final size. rasterise reads that state without changing it and paints in up
 * to three passes, with stamp clipping the glyphs and blendOver mixing the pixels. advanceOf, the
 * loop in wrap and the pen in rasterise add up kerning and advances in the same way; a change to
 * one must reach the others, or lines break and align wrongly.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/render/FontFreeType.h"

namespace engine {
namespace {

int advanceOf(FontFreeType* font, const std::u32string& s, size_t from, size_t to)
{
    int w = 0;
    const Glyph* prev = nullptr;
    for (size_t i = from; i < to; ++i) {
        const Glyph& g = font->getGlyph(s[i]);
        // Kerning belongs to a pair, so the first glyph gets none. prev keeps the address of a
        // glyph across the next getGlyph call, so that reference must stay valid while another
        // glyph is fetched.
        if (prev) w += font->getKerning(*prev, g);
        w += g.advance;
        prev = &g;
    }
    return w;
}

// Source-over of one premultiplied colour scaled by coverage onto a premultiplied pixel.
inline void blendOver(uint8_t* dst, const Color4B& c, unsigned coverage)
{
    // The colour's alpha and the coverage multiply: alpha 255 at coverage 128 gives 128. White
    // then adds 128 per channel and leaves 127/255 of what was there, so opaque black turns to
    // grey 128 and stays opaque. No channel can pass 255, because the new part is at most a and
    // the old part at most 255 - a.
    unsigned a = c.a * coverage / 255;
    if (a == 0) return;
    unsigned r = c.r * a / 255, g = c.g * a / 255, b = c.b * a / 255;
    unsigned inv = 255 - a;
    dst[0] = static_cast<uint8_t>(r + dst[0] * inv / 255);
    dst[1] = static_cast<uint8_t>(g + dst[1] * inv / 255);
    dst[2] = static_cast<uint8_t>(b + dst[2] * inv / 255);
    dst[3] = static_cast<uint8_t>(a + dst[3] * inv / 255);
}

void stamp(std::vector<uint8_t>& px, int width, int height, const GlyphBitmap& bm, int x0, int y0, const Color4B& color)
{
    for (int row = 0; row < bm.height; ++row) {
        int y = y0 + row;
        // Glyphs may hang over the buffer's edge, for instance when fixed dimensions are smaller
        // than the text; the outside pixels are skipped.
        if (y < 0 || y >= height) continue;
        for (int col = 0; col < bm.width; ++col) {
            int x = x0 + col;
            if (x < 0 || x >= width) continue;
            unsigned cov = bm.coverage[static_cast<size_t>(row) * bm.width + col];
            if (cov) blendOver(&px[(static_cast<size_t>(y) * width + x) * 4], color, cov);
        }
    }
}

}  // namespace

bool TextLayout::isCJK(char32_t c)
{
    // wrap may end a line before or after a character in these ranges, which lets text without
    // spaces wrap.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

std::vector<TextLayout::Line> TextLayout::wrap(FontFreeType* font, const std::u32string& text, float maxLineWidth)
{
    std::vector<Line> lines;
    size_t start = 0;
    // start may equal the length: "a\n" gives "a" and an empty second line, and an empty text
    // gives one empty line.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string para = text.substr(start, end - start);
        if (maxLineWidth <= 0 || para.empty()) {
            lines.push_back(Line{para, advanceOf(font, para, 0, para.size())});
        } else {
            size_t lineStart = 0;
            while (lineStart < para.size()) {
                size_t breakAt = std::u32string::npos;  // last place the line may end
                size_t i = lineStart;
                int width = 0;
                const Glyph* prev = nullptr;
                for (; i < para.size(); ++i) {
                    const Glyph& g = font->getGlyph(para[i]);
                    int w = g.advance + (prev ? font->getKerning(*prev, g) : 0);
                    bool isSpace = para[i] == U' ';
                    // Spaces may run past the limit because they are stripped from the line's end.
                    // The test on i leaves at least one character per line, so a glyph wider than
                    // the limit can't stall the loop.
                    if (!isSpace && width + w > maxLineWidth && i > lineStart) break;
                    // Set after the overflow test, so breakAt never lies beyond the character that
                    // didn't fit. With glyphs 1 wide and a limit of 4, "ab cd" overflows at i = 4
                    // with breakAt = 3 and becomes "ab" and "cd".
                    if (isSpace || isCJK(para[i]) || (i + 1 < para.size() && isCJK(para[i + 1]))) breakAt = i + 1;
                    width += w;
                    prev = &g;
                }
                size_t lineEnd = i;
                // With no place to break, a long word is cut before the glyph that didn't fit.
                if (i < para.size() && breakAt != std::u32string::npos && breakAt > lineStart) lineEnd = breakAt;
                std::u32string line = para.substr(lineStart, lineEnd - lineStart);
                while (!line.empty() && line.back() == U' ') line.pop_back();
                // Measured afresh, since width still counts the stripped spaces and the characters
                // after the break.
                lines.push_back(Line{line, advanceOf(font, line, 0, line.size())});
                lineStart = lineEnd;
                while (lineStart < para.size() && para[lineStart] == U' ') ++lineStart;
            }
        }
        start = end + 1;
    }
    return lines;
}

int TextLayout::lineWidth(const std::u32string& s) const
{
    return advanceOf(m_style.font, s, 0, s.size());
}

void TextLayout::layout(const std::u32string& text, const TextStyle& style)
{
    m_style = style;
    m_lines.clear();
    m_size = Size();
    // The size is zero and the line list empty by now, so rasterise returns no pixels.
    if (!style.font) return;
    float limit = style.maxLineWidth;
    // Zero or less means no limit; of two positive limits the smaller wins. A line width of 300 in
    // a box 200 wide wraps at 200.
    if (style.dimensions.width > 0 && (limit <= 0 || limit > style.dimensions.width)) limit = style.dimensions.width;
    m_lines = wrap(style.font, text, limit);
    m_textWidth = 0;
    for (const Line& l : m_lines) m_textWidth = std::max(m_textWidth, l.width);
    m_textHeight = static_cast<int>(m_lines.size()) * style.font->getLineHeight();
    // wrap gives one empty line for an empty text, and its line height must not count.
    if (text.empty()) {
        m_textWidth = 0;
        m_textHeight = 0;
    }
    float pad = static_cast<float>(2 * style.outlineSize);
    float w = m_textWidth + pad, h = m_textHeight + pad;
    if (style.shadow) {
        // The shadow is a shifted copy, so it widens the block by the size of its offset,
        // whichever way it falls.
        w += std::fabs(style.shadowOffset.x);
        h += std::fabs(style.shadowOffset.y);
    }
    // A fixed dimension replaces the measured one on its own axis, even when the text is larger.
    if (style.dimensions.width > 0) w = style.dimensions.width;
    if (style.dimensions.height > 0) h = style.dimensions.height;
    // Outline and shadow padding would otherwise give an empty text a size.
    if (text.empty() && style.dimensions.width <= 0) w = 0;
    if (text.empty() && style.dimensions.height <= 0) h = 0;
    m_size = Size(w, h);
}

std::vector<uint8_t> TextLayout::rasterise(int* width, int* height) const
{
    // Rounded up, so a fractional size keeps its last row and column.
    int w = static_cast<int>(std::ceil(m_size.width));
    int h = static_cast<int>(std::ceil(m_size.height));
    *width = w;
    *height = h;
    if (w <= 0 || h <= 0 || !m_style.font) return {};
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4, 0);
    FontFreeType* font = m_style.font;
    const int outline = m_style.outlineSize;
    // Room for the shadow on the side it falls to; the text itself moves away from it.
    int shadowX = m_style.shadow ? static_cast<int>(std::lround(m_style.shadowOffset.x)) : 0;
    int shadowY = m_style.shadow ? -static_cast<int>(std::lround(m_style.shadowOffset.y)) : 0;  // rows grow down
    // The height to align is the text with its outline and shadow. With h = 100, text 40, outline
    // 2 and a shadow 3 down, boxH is 47: centring adds 26, bottom alignment 53. A box taller than
    // h gives a negative shift, and stamp cuts what falls outside.
    int boxH = m_textHeight + 2 * outline + std::abs(shadowY);
    int originX = shadowX < 0 ? -shadowX : 0;
    int originY = shadowY < 0 ? -shadowY : 0;
    switch (m_style.vAlign) {
    case TextVAlignment::TOP:
        break;
    case TextVAlignment::CENTER:
        originY += (h - boxH) / 2;
        break;
    case TextVAlignment::BOTTOM:
        originY += h - boxH;
        break;
    }
    const int lineHeight = font->getLineHeight();
    // A pass covers the whole text before the next begins, so the outline of one line can't paint
    // over the fill of its neighbour.
    for (int pass = 0; pass < 3; ++pass) {  // shadow, outline, fill
        if (pass == 0 && !m_style.shadow) continue;
        if (pass == 1 && outline <= 0) continue;
        const Color4B& color = pass == 0 ? m_style.shadowColor : pass == 1 ? m_style.outlineColor : m_style.textColor;
        int dx = pass == 0 ? shadowX : 0, dy = pass == 0 ? shadowY : 0;
        for (size_t li = 0; li < m_lines.size(); ++li) {
            const Line& line = m_lines[li];
            // The width lines are aligned in, without outline and shadow. With w = 200, outline 2
            // and a shadow 6 across it is 190, so a line of 100 moves 45 when centred and 90 when
            // set right. It is at least the widest line, so short lines still align to that one in
            // a narrower box.
            int available = std::max(m_textWidth, w - 2 * outline - std::abs(shadowX));
            int free = std::max(0, available - line.width);
            int penX = originX + outline + dx;
            if (m_style.hAlign == TextHAlignment::CENTER) penX += free / 2;
            if (m_style.hAlign == TextHAlignment::RIGHT) penX += free;
            // The baseline lies one ascender below the line's top. Rows grow down, so a glyph's
            // top is subtracted from it.
            int baseline = originY + outline + dy + static_cast<int>(li) * lineHeight + font->getAscender();
            const Glyph* prev = nullptr;
            for (char32_t c : line.text) {
                const Glyph& g = font->getGlyph(c);
                if (prev) penX += font->getKerning(*prev, g);
                // Shadows of outlined text take the outline's shape.
                const GlyphBitmap& bm = (pass == 2 || outline <= 0) ? g.fill : g.outline;
                stamp(px, w, h, bm, penX + bm.left, baseline - bm.top, color);
                penX += g.advance;
                prev = &g;
            }
        }
    }
    return px;
}

}  // namespace engine
