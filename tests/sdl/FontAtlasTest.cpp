// The glyph atlas: shelf packing, glyphs from the built-in font and from the system fonts, the
// distance fields and the dirty regions the renderer uploads.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/FontBuiltin.h"
#include "platform/sdl/FontFace.h"

namespace platform::sdl {
namespace {

// Tests the glyph atlas from the bottom up: the packer that places rectangles on pages, the dot
// rows of the built-in font, the conversion of coverage to distance fields, and the atlas that
// joins them. Glyphs are made when first asked for, cached, and reported once as a dirty region
// for upload. Most atlas tests run with no font face loaded, so their results do not depend on the
// machine; the one for system fonts skips itself when none open. Overlap treats two rectangles
// closer than pad on both axes as touching, and those on different pages as apart.
bool Overlap(const AtlasRect& a, const AtlasRect& b, int pad) {
    return a.page == b.page && a.x < b.x + b.width + pad && b.x < a.x + a.width + pad && a.y < b.y + b.height + pad &&
           b.y < a.y + a.height + pad;
}

TEST(AtlasPackerTest, PacksWithoutOverlapAndOpensPagesWhenFull) {
    // Pages of 128 pixels with one pixel of padding around each rectangle.
    AtlasPacker packer(128, 1);
    // The seed is fixed so that a failing layout can be repeated.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> size(4, 40);
    std::vector<AtlasRect> placed;
    for (int i = 0; i < 120; ++i) {
        AtlasRect r;
        const int w = size(rng), h = size(rng);
        ASSERT_TRUE(packer.Pack(w, h, r));
        EXPECT_EQ(r.width, w);
        EXPECT_EQ(r.height, h);
        // The padding also applies at the page's border: positions start at 1, and one free pixel
        // must remain after the right and bottom edges. Without it, filtered sampling could reach
        // past a glyph's own area.
        EXPECT_GE(r.x, 1);
        EXPECT_GE(r.y, 1);
        EXPECT_LE(r.x + w + 1, 128);
        EXPECT_LE(r.y + h + 1, 128);
        for (const AtlasRect& other : placed) ASSERT_FALSE(Overlap(r, other, 1)) << "rect " << i;
        placed.push_back(r);
    }
    // Sides average 22 pixels, so 120 rectangles cover about 58,000 pixels, while one page has
    // 16,384.
    EXPECT_GT(packer.pageCount(), 1) << "120 rects cannot share one 128 x 128 page";

    AtlasRect r;
    // 127 plus a pixel on each side makes 129, one more than a page, so Pack has to refuse instead
    // of opening pages for ever.
    EXPECT_FALSE(packer.Pack(127, 10, r)) << "wider than a page once padded";
    // 126 plus two is exactly 128. It needs a page to itself, hence the position at 1, 1.
    EXPECT_TRUE(packer.Pack(126, 126, r)) << "exactly a page once padded";
    EXPECT_EQ(r.x, 1);
    EXPECT_EQ(r.y, 1);
}

TEST(FontBuiltinTest, CoversPrintableAsciiInFiveColumns) {
    for (char32_t c = 0x20; c <= 0x7e; ++c) {
        const uint8_t* rows = BuiltinGlyphRows(c);
        ASSERT_NE(rows, nullptr) << static_cast<int>(c);
        int lit = 0;
        for (int y = 0; y < kBuiltinGlyphHeight; ++y) {
            // One byte per row with the dots in the low five bits; any higher bit would be a sixth
            // column.
            EXPECT_EQ(rows[y] & ~0x1F, 0) << "glyph " << static_cast<int>(c) << " is wider than five columns";
            lit += __builtin_popcount(rows[y]);
        }
        // Checks both directions: a space has no dots, and no other character is blank.
        EXPECT_EQ(lit == 0, c == ' ') << "glyph " << static_cast<int>(c) << " has " << lit << " dots";
    }
    // The codes just outside either end of the range give null, so callers must test the pointer
    // before reading rows.
    EXPECT_EQ(BuiltinGlyphRows(0x1F), nullptr);
    EXPECT_EQ(BuiltinGlyphRows(0x7F), nullptr);
    EXPECT_EQ(BuiltinGlyphRows(U'小'), nullptr);
    // Distinct digits, or counters would be unreadable.
    for (char32_t a = '0'; a <= '9'; ++a)
        for (char32_t b = a + 1; b <= '9'; ++b)
            EXPECT_FALSE(std::equal(BuiltinGlyphRows(a), BuiltinGlyphRows(a) + 7, BuiltinGlyphRows(b)));
}

TEST(FontFaceTest, CoverageBecomesADistanceFieldAroundTheEdge) {
    // A 4 x 4 filled square in an 8 x 8 bitmap.
    std::vector<uint8_t> coverage(64, 0);
    // Fills pixels 2 to 5 on both axes, leaving a border of two empty pixels.
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x) coverage[y * 8 + x] = 255;
    SdfBitmap sdf;
    CoverageToSdf(coverage, 8, 8, 4, sdf);
    // The spread of 4 is added on every side: 4 + 8 + 4 = 16.
    ASSERT_EQ(sdf.width, 16);
    ASSERT_EQ(sdf.height, 16);
    // Takes coordinates in the source bitmap and shifts them by the spread, so at(3, 3) reads
    // column 7 of row 7.
    auto at = [&](int x, int y) { return static_cast<int>(sdf.pixels[(y + 4) * 16 + (x + 4)]); };
    // 128 stands for the glyph's edge; larger values lie inside and smaller ones outside.
    EXPECT_GT(at(3, 3), 128) << "inside";
    EXPECT_LT(at(0, 0), 128) << "outside";
    EXPECT_GT(at(3, 3), at(2, 3)) << "deeper inside is larger";
    EXPECT_LT(at(0, 3), at(1, 3)) << "further outside is smaller";
    // This corner is source position -4, -4, about 8.5 pixels from the square's nearest pixel.
    // That is more than the spread of 4, so the value is clamped to 0.
    EXPECT_EQ(sdf.pixels[0], 0) << "beyond the spread saturates";
}

TEST(FontAtlasTest, WithoutFontFilesAsciiComesFromTheBuiltInFont) {
    FontAtlas atlas(256);
    atlas.OpenFiles("", "");
    EXPECT_FALSE(atlas.hasLatinFace());
    EXPECT_FALSE(atlas.hasCjkFace());

    // Held by reference and read again after more glyphs are requested, so the atlas must not move
    // its entries when it grows.
    const GlyphInfo& seven = atlas.Glyph('7');
    EXPECT_TRUE(seven.known);
    EXPECT_TRUE(seven.drawable);
    EXPECT_GT(seven.advance, 0.3f);
    EXPECT_GT(seven.top, 0.5f) << "a digit stands on the baseline";
    EXPECT_GT(seven.u1, seven.u0);
    EXPECT_GT(seven.v1, seven.v0);

    const GlyphInfo& space = atlas.Glyph(' ');
    // Known but not drawable: a space moves the pen without a quad. Its advance equals the digit's
    // because the built-in font gives both the same width.
    EXPECT_TRUE(space.known);
    EXPECT_FALSE(space.drawable);
    EXPECT_FLOAT_EQ(space.advance, seven.advance);

    EXPECT_FALSE(atlas.Glyph(U'小').known) << "no font has it: skipped, not drawn as junk";
    EXPECT_FALSE(atlas.Glyph(U'\n').known);

    // The glyph's pixels are in its page, inside positive, and the dirty region covers them once.
    ASSERT_EQ(atlas.pageCount(), 1);
    AtlasRect dirty;
    // Taking the region also clears it, so a second call returns false until new pixels are
    // written.
    ASSERT_TRUE(atlas.TakeDirty(0, dirty));
    // Texture coordinates are fractions of the page; multiplying by its side of 256 gives pixels
    // again.
    const int x0 = static_cast<int>(seven.u0 * 256), y0 = static_cast<int>(seven.v0 * 256);
    const int x1 = static_cast<int>(seven.u1 * 256), y1 = static_cast<int>(seven.v1 * 256);
    EXPECT_LE(dirty.x, x0);
    EXPECT_LE(dirty.y, y0);
    EXPECT_GE(dirty.x + dirty.width, x1);
    EXPECT_GE(dirty.y + dirty.height, y1);
    // Values above 128 are inside the outline, so this counts the filled pixels and shows that the
    // glyph was really drawn.
    int inside = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) inside += atlas.pagePixels(0)[y * 256 + x] > 128;
    EXPECT_GT(inside, 20);
    EXPECT_FALSE(atlas.TakeDirty(0, dirty)) << "taken";

    // Asking again costs nothing new.
    const GlyphInfo again = atlas.Glyph('7');
    // The second request is answered from the cache: same place on the page, and nothing new to
    // upload.
    EXPECT_EQ(again.u0, seven.u0);
    EXPECT_FALSE(atlas.TakeDirty(0, dirty));
}

TEST(FontAtlasTest, GrowsNewPagesAsGlyphsArrive) {
    FontAtlas atlas(64);  // a page holds only a few glyphs
    atlas.OpenFiles("", "");
    // Ninety-four visible characters, without the space, which has no pixels to place.
    for (char32_t c = '!'; c <= '~'; ++c) ASSERT_TRUE(atlas.Glyph(c).drawable) << static_cast<int>(c);
    EXPECT_GT(atlas.pageCount(), 3);
    const GlyphInfo& last = atlas.Glyph('~');
    // The last character requested must be on the newest page, so glyph entries have to carry
    // their page number and not assume page 0.
    EXPECT_EQ(last.page, atlas.pageCount() - 1);
    EXPECT_LE(last.u1, 1.0f);
    EXPECT_LE(last.v1, 1.0f);
}

TEST(FontAtlasTest, SystemFontsGiveChineseAndLatinGlyphs) {
    FontAtlas atlas;
    std::string error;
    if (!atlas.OpenSystemFonts(&error)) GTEST_SKIP() << error;
    EXPECT_TRUE(error.empty());
    // A UTF-32 string yields one whole character per step, with no decoding involved.
    for (char32_t c : std::u32string(U"小队冲锋开始游戏关卡完成失败了重试继续设置普通收集等级")) {
        const GlyphInfo& g = atlas.Glyph(c);
        EXPECT_TRUE(g.known && g.drawable) << static_cast<uint32_t>(c);
        EXPECT_NEAR(g.advance, 1.0f, 0.1f) << "Chinese glyphs are one em wide";
    }
    const GlyphInfo& digit = atlas.Glyph('5');
    EXPECT_TRUE(digit.drawable);
    EXPECT_LT(digit.advance, 0.8f);
    // Measured from the baseline with up as positive, so the descender is negative.
    EXPECT_GT(atlas.ascender(), 0.5f);
    EXPECT_LT(atlas.descender(), 0.0f);
}

}  // namespace
}  // namespace platform::sdl
