// A TTF font at one pixel size through FreeType, with its glyph bitmaps cached. A font is
// a chain of faces: the requested file, then the installed CJK font, then DejaVu, so a
// missing file or a glyph the file lacks still draws. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// One rasterised glyph: 8-bit coverage rows, top row first, placed relative to the pen on
// the baseline (left = x offset, top = height above the baseline), and the pen advance.
struct GlyphBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<uint8_t> coverage;
};

struct Glyph {
    int advance = 0;  // pixels
    int faceIndex = -1;
    unsigned glyphIndex = 0;
    GlyphBitmap fill;
    GlyphBitmap outline;  // empty unless the font was asked for with an outline
};

class FontFreeType {
public:
    // Installed fallbacks, in the order tried after the requested file.
    static constexpr const char* FALLBACK_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    static constexpr const char* FALLBACK_LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // The shared font for a resolved file path, pixel size and outline width (pixels, 0 for
    // none); made on first request. Null when no face at all can be opened (logged once).
    static FontFreeType* get(const std::string& fontPath, int pixelSize, int outlineSize = 0);
    // Frees every font and glyph.
    static void releaseAll();

    ~FontFreeType();

    // The glyph of a code point from the first face that has it; faces lacking it all give
    // the first face's missing-glyph box. Cached per font.
    const Glyph& getGlyph(char32_t codePoint);
    // Kerning between two glyphs of the same face, in pixels.
    int getKerning(const Glyph& left, const Glyph& right) const;

    int getPixelSize() const { return m_pixelSize; }
    int getOutlineSize() const { return m_outlineSize; }
    // Distance between baselines, and the baseline's distance from the line top.
    int getLineHeight() const { return m_lineHeight; }
    int getAscender() const { return m_ascender; }
    // The file of the first face (the requested one, or the fallback that stood in).
    const std::string& getFirstFacePath() const { return m_firstPath; }
    size_t cachedGlyphCount() const { return m_glyphs.size(); }

private:
    FontFreeType() = default;
    bool init(const std::string& fontPath, int pixelSize, int outlineSize);
    void rasterise(Glyph* glyph, int faceIndex, unsigned glyphIndex);

    struct Face;
    std::vector<std::unique_ptr<Face>> m_faces;
    int m_pixelSize = 0;
    int m_outlineSize = 0;
    int m_lineHeight = 0;
    int m_ascender = 0;
    std::string m_firstPath;
    std::unordered_map<char32_t, Glyph> m_glyphs;
    void* m_stroker = nullptr;
};

}  // namespace engine
