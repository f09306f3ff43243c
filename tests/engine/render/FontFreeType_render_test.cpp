/*
 * Loads fonts through FontFreeType::get and checks the glyph bitmaps, the order of fallback faces
 * and the caching, then checks the UTF-8 decoder on its own. Fonts are shared between callers by
 * file, size and outline, so the fixture releases them all after each test. The glyph checks look
 * at sizes and total ink instead of exact pixels.
 */
#include "engine/render/FontFreeType.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/render/Utf8.h"
#include "support/LogCapture.h"

using engine::FontFreeType;
using engine::Glyph;

namespace {

// Adds up the coverage values of a bitmap; 0 means blank, as for a space or an empty bitmap.
int inkOf(const engine::GlyphBitmap& bm)
{
    return std::accumulate(bm.coverage.begin(), bm.coverage.end(), 0);
}

class FontFreeTypeTest : public ::testing::Test {
protected:
    // A font kept from an earlier test would be handed out without opening its file, and the
    // counts of log lines would no longer hold.
    void TearDown() override { FontFreeType::releaseAll(); }
};

}  // namespace

TEST_F(FontFreeTypeTest, MissingFileFallsBackToTheCjkFontThenDejaVu)
{
    testsupport::LogCapture log;
    FontFreeType* font = FontFreeType::get("/no/such/fonts/FZY3JW.TTF", 24);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(log.count("cannot open font /no/such/fonts/FZY3JW.TTF"), 1);
    EXPECT_EQ(font->getFirstFacePath(), FontFreeType::FALLBACK_CJK);
    const Glyph& han = font->getGlyph(U'\u4e2d');
    EXPECT_GT(han.fill.width, 10);
    EXPECT_GT(inkOf(han.fill), 0);
    EXPECT_GT(font->getLineHeight(), 24);
    EXPECT_EQ(FontFreeType::get("/no/such/fonts/FZY3JW.TTF", 24), font);  // one font per file and size
    // Still one line after two calls: the second get() found the font and did not try the missing
    // file again.
    EXPECT_EQ(log.count("cannot open font"), 1);
}

TEST_F(FontFreeTypeTest, GlyphsLackingInTheFileComeFromTheFallbacks)
{
    FontFreeType* font = FontFreeType::get(FontFreeType::FALLBACK_LATIN, 20);
    ASSERT_NE(font, nullptr);
    const Glyph& a = font->getGlyph(U'A');
    // Face 0 is the file asked for; higher indexes are the fallbacks behind it.
    EXPECT_EQ(a.faceIndex, 0);
    EXPECT_GT(a.advance, 5);
    EXPECT_GT(a.fill.top, 10);  // above the baseline
    const Glyph& han = font->getGlyph(U'\u6587');
    EXPECT_EQ(han.faceIndex, 1);  // DejaVu has no Han; the CJK face stands in
    EXPECT_GT(inkOf(han.fill), 0);
    const Glyph& space = font->getGlyph(U' ');
    EXPECT_GT(space.advance, 0);
    EXPECT_EQ(inkOf(space.fill), 0);
    size_t cached = font->cachedGlyphCount();
    font->getGlyph(U'A');
    // Asking for a known glyph again must not add a cache entry.
    EXPECT_EQ(font->cachedGlyphCount(), cached);
}

TEST_F(FontFreeTypeTest, OutlineBitmapsSurroundTheFill)
{
    FontFreeType* plain = FontFreeType::get(FontFreeType::FALLBACK_LATIN, 30);
    FontFreeType* outlined = FontFreeType::get(FontFreeType::FALLBACK_LATIN, 30, 2);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(outlined, plain);
    const Glyph& g = outlined->getGlyph(U'O');
    EXPECT_TRUE(plain->getGlyph(U'O').outline.coverage.empty());
    // An outline of 2 would add 4 pixels across; asking for 3, and for 1 on the left and top,
    // leaves room for rounding.
    EXPECT_GE(g.outline.width, g.fill.width + 3);
    EXPECT_GE(g.outline.height, g.fill.height + 3);
    EXPECT_LE(g.outline.left, g.fill.left - 1);
    EXPECT_GE(g.outline.top, g.fill.top + 1);
}

TEST(Utf8, DecodesAndReplacesBadBytes)
{
    struct Case {
        std::string in;
        std::u32string out;
    } cases[] = {
        {"Ab", U"Ab"},
        {"\xe4\xb8\xad\xe6\x96\x87", U"\u4e2d\u6587"},
        {"\xf0\x9f\x98\x80", U"\U0001F600"},
        {"a\xffz", U"a\uFFFDz"},
        {"\xe4\xb8", U"\uFFFD\uFFFD"},            // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // surrogate
    };
    // Each bad byte yields its own U+FFFD and decoding resumes at the next byte, so the three
    // surrogate bytes give three marks while the z after a stray 0xff survives.
    for (const Case& c : cases) EXPECT_EQ(engine::decodeUtf8(c.in), c.out) << c.in;
}
