/*
 * Turns code points into cached 8-bit coverage bitmaps with FreeType. Fonts live in one shared map
 * keyed by path, pixel size and outline width; each holds an ordered chain of open faces and its
 * own glyph cache. A glyph request picks the first face that maps the code point, loads its
 * outline, optionally strokes a copy for the border, and renders both to bitmaps. FreeType
 * measures in 26.6 fixed point, so values are shifted by 6 to give whole pixels.
 */
#include "engine/render/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include <map>
#include <tuple>

#include "engine/Log.h"

namespace engine {
namespace {

// The lambda runs once, so a failed start is remembered as null and not tried again; init() checks
// for that before using the library.
FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) {
            log("FontFreeType: FreeType failed to start");
            return static_cast<FT_Library>(nullptr);
        }
        return l;
    }();
    return lib;
}

using FontKey = std::tuple<std::string, int, int>;

// Owning pointers keep each font at a fixed address while the map grows, so what get() hands out
// stays valid until releaseAll().
std::map<FontKey, std::unique_ptr<FontFreeType>>& fonts()
{
    static std::map<FontKey, std::unique_ptr<FontFreeType>> all;
    return all;
}

void copyBitmap(const FT_BitmapGlyph bg, GlyphBitmap* out)
{
    const FT_Bitmap& bm = bg->bitmap;
    out->width = static_cast<int>(bm.width);
    out->height = static_cast<int>(bm.rows);
    out->left = bg->left;
    out->top = bg->top;
    out->coverage.assign(static_cast<size_t>(out->width) * out->height, 0);
    for (int row = 0; row < out->height; ++row) {
        // Rows are stepped by pitch, not width, because FreeType may pad them.
        const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        for (int col = 0; col < out->width; ++col) {
            // Mono bitmaps pack eight pixels to a byte, leftmost in the high bit: column 10 is
            // byte 1 shifted right by 5, and the bit becomes 0 or 255.
            uint8_t v = bm.pixel_mode == FT_PIXEL_MODE_MONO ? ((src[col / 8] >> (7 - col % 8)) & 1) * 255 : src[col];
            out->coverage[static_cast<size_t>(row) * out->width + col] = v;
        }
    }
}

// Renders a glyph image (consumed) into `out`.
void renderGlyph(FT_Glyph glyph, GlyphBitmap* out)
{
    // On success the last argument frees the source image and `glyph` then points to the bitmap;
    // on failure it still points to the source. Either way the one FT_Done_Glyph below frees what
    // is left.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0) {
        copyBitmap(reinterpret_cast<FT_BitmapGlyph>(glyph), out);
    }
    FT_Done_Glyph(glyph);
}

}  // namespace

struct FontFreeType::Face {
    FT_Face face = nullptr;
    std::string path;
    ~Face()
    {
        if (face) FT_Done_Face(face);
    }
};

FontFreeType* FontFreeType::get(const std::string& fontPath, int pixelSize, int outlineSize)
{
    // Clamping comes before the key is built, so sizes 0 and 1 share one font, as do outlines -3
    // and 0.
    if (pixelSize <= 0) pixelSize = 1;
    if (outlineSize < 0) outlineSize = 0;
    FontKey key{fontPath, pixelSize, outlineSize};
    auto& all = fonts();
    auto it = all.find(key);
    if (it != all.end()) return it->second.get();
    std::unique_ptr<FontFreeType> font(new FontFreeType());
    // A font that fails is not stored, so the next request for the same key tries the files again.
    if (!font->init(fontPath, pixelSize, outlineSize)) return nullptr;
    FontFreeType* raw = font.get();
    all[key] = std::move(font);
    return raw;
}

void FontFreeType::releaseAll()
{
    fonts().clear();
}

FontFreeType::~FontFreeType()
{
    if (m_stroker) FT_Stroker_Done(static_cast<FT_Stroker>(m_stroker));
}

bool FontFreeType::init(const std::string& fontPath, int pixelSize, int outlineSize)
{
    if (!library()) return false;
    m_pixelSize = pixelSize;
    m_outlineSize = outlineSize;
    const std::string candidates[] = {fontPath, FALLBACK_CJK, FALLBACK_LATIN};
    for (const std::string& path : candidates) {
        if (path.empty()) continue;
        bool known = false;
        // Skips a path already in the chain, as when the requested file is itself one of the
        // fallbacks.
        for (auto& f : m_faces) known = known || f->path == path;
        if (known) continue;
        auto face = std::make_unique<Face>();
        face->path = path;
        if (FT_New_Face(library(), path.c_str(), 0, &face->face) != 0) {
            face->face = nullptr;
            // The loop runs by reference, so comparing addresses tells the requested file from the
            // fallbacks; only its failure is logged here.
            if (&path == &candidates[0]) log("FontFreeType: cannot open font %s, using a fallback", path.c_str());
            continue;
        }
        // A face without a Unicode charmap or the wanted size is dropped, and its destructor
        // closes it.
        if (FT_Select_Charmap(face->face, FT_ENCODING_UNICODE) != 0 ||
            FT_Set_Pixel_Sizes(face->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
            continue;
        }
        m_faces.push_back(std::move(face));
    }
    if (m_faces.empty()) {
        log("FontFreeType: no usable font for %s", fontPath.c_str());
        return false;
    }
    FT_Face first = m_faces.front()->face;
    m_firstPath = m_faces.front()->path;
    // Line metrics come from the first face alone, so glyphs from fallbacks share its baseline. An
    // ascender of 1216 gives 1216 >> 6 = 19 pixels.
    m_ascender = static_cast<int>(first->size->metrics.ascender >> 6);
    m_lineHeight = static_cast<int>(first->size->metrics.height >> 6);
    if (m_lineHeight <= 0) m_lineHeight = pixelSize;
    if (outlineSize > 0) {
        FT_Stroker stroker = nullptr;
        if (FT_Stroker_New(library(), &stroker) == 0) {
            // The radius is also 26.6: an outline of 2 becomes 128 and grows the shape by 2 pixels
            // on every side. Without a stroker, glyphs simply get no outline bitmap.
            FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outlineSize) * 64, FT_STROKER_LINECAP_ROUND,
                           FT_STROKER_LINEJOIN_ROUND, 0);
            m_stroker = stroker;
        }
    }
    return true;
}

const Glyph& FontFreeType::getGlyph(char32_t codePoint)
{
    auto it = m_glyphs.find(codePoint);
    if (it != m_glyphs.end()) return it->second;
    int faceIndex = 0;
    FT_UInt index = 0;
    for (size_t i = 0; i < m_faces.size() && index == 0; ++i) {
        index = FT_Get_Char_Index(m_faces[i]->face, codePoint);
        if (index != 0) faceIndex = static_cast<int>(i);
    }
    // The entry is made before rasterising, so a glyph that fails is cached too and not retried.
    // References into an unordered_map survive rehashing, so returned glyphs stay valid as more
    // are added.
    Glyph& glyph = m_glyphs[codePoint];
    rasterise(&glyph, faceIndex, index);
    return glyph;
}

void FontFreeType::rasterise(Glyph* glyph, int faceIndex, unsigned glyphIndex)
{
    FT_Face face = m_faces[static_cast<size_t>(faceIndex)]->face;
    glyph->faceIndex = faceIndex;
    glyph->glyphIndex = glyphIndex;
    // Embedded bitmaps are refused because the stroker needs an outline.
    if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP) != 0) return;
    // Set before the image is fetched, so a glyph with nothing to draw, such as a space, still
    // moves the pen.
    glyph->advance = static_cast<int>(face->glyph->advance.x >> 6);
    FT_Glyph image = nullptr;
    if (FT_Get_Glyph(face->glyph, &image) != 0) return;
    if (m_stroker && image->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Glyph stroked = nullptr;
        if (FT_Glyph_Copy(image, &stroked) == 0) {
            // Strokes a copy, since the original is needed for the fill. The 0 selects the outside
            // border and the 1 frees the copy once it is replaced; on failure the copy is still
            // ours to free.
            if (FT_Glyph_StrokeBorder(&stroked, static_cast<FT_Stroker>(m_stroker), 0, 1) == 0) {
                renderGlyph(stroked, &glyph->outline);
            } else {
                FT_Done_Glyph(stroked);
            }
        }
    }
    renderGlyph(image, &glyph->fill);
}

int FontFreeType::getKerning(const Glyph& left, const Glyph& right) const
{
    // Glyph indices only mean something within their own face, so a pair from two faces gets no
    // kerning.
    if (left.faceIndex < 0 || left.faceIndex != right.faceIndex) return 0;
    FT_Face face = m_faces[static_cast<size_t>(left.faceIndex)]->face;
    if (!FT_HAS_KERNING(face)) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(face, left.glyphIndex, right.glyphIndex, FT_KERNING_DEFAULT, &delta) != 0) return 0;
    return static_cast<int>(delta.x >> 6);
}

}  // namespace engine
