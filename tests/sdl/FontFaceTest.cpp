// The glyph distance fields: exact levels across a straight edge, and the fields of real Latin and Chinese
// glyphs against FreeType's own bitmap-to-field renderer, which the atlas used to call (its fields look
// the same but cost a few milliseconds a glyph).
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/FontFace.h"

namespace platform::sdl {
namespace {

// Levels along the middle row of a tall bitmap: columns 0..19 covered, column 20 half covered (the
// outline through its centre), the rest empty. Spread 6: one pixel is 128 / 6 = 21.33 levels.
TEST(GreyToSdfTest, LevelsAcrossAStraightEdgeAreTruncatedAndSaturateAtTheSpread) {
    constexpr int kWidth = 24, kHeight = 40, kSpread = 6;
    std::vector<uint8_t> grey(kWidth * kHeight, 0);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < 20; ++x) grey[y * kWidth + x] = 255;
        grey[y * kWidth + 20] = 128;
    }
    SdfBitmap sdf;
    GreyToSdf(grey.data(), kWidth, kHeight, kWidth, kSpread, sdf);
    ASSERT_EQ(sdf.width, kWidth + 2 * kSpread);
    ASSERT_EQ(sdf.height, kHeight + 2 * kSpread);
    const int row = kHeight / 2 + kSpread;
    auto level = [&](int column) { return static_cast<int>(sdf.pixels[row * sdf.width + column + kSpread]); };
    struct Case {
        int column;
        int expected;
        const char* why;
    };
    const Case cases[] = {
        {20, 128, "half covered: the outline runs through the centre"},
        {21, 107, "one pixel outside: 21.33 levels, truncated"},
        {19, 149, "one pixel inside"},
        {25, 22, "five pixels outside: 106.67 levels, truncated"},
        {26, 0, "exactly the spread outside saturates"},
        {29, 0, "beyond it"},
        {15, 234, "five pixels inside"},
        {14, 255, "exactly the spread inside saturates"},
        {10, 255, "deeper"},
    };
    for (const Case& c : cases) EXPECT_EQ(level(c.column), c.expected) << "column " << c.column << ": " << c.why;
    // The rows near the top and bottom feel those edges too; the middle ones only the vertical one.
    EXPECT_EQ(sdf.pixels[(row + 5) * sdf.width + 21 + kSpread], 107);
}

TEST(GreyToSdfTest, ReadsRowsByThePitchAndKeepsAnEmptyBitmapOutside) {
    // The same 2 x 2 block, once packed and once in rows of 5 bytes with junk after each.
    const uint8_t packed[] = {255, 200, 90, 255};
    const uint8_t padded[] = {255, 200, 7, 7, 7, 90, 255, 7, 7, 7};
    SdfBitmap a, b;
    GreyToSdf(packed, 2, 2, 2, 3, a);
    GreyToSdf(padded, 2, 2, 5, 3, b);
    EXPECT_EQ(a.pixels, b.pixels);
    EXPECT_GT(a.pixels[3 * a.width + 3], 128) << "the covered corner is inside";

    const std::vector<uint8_t> blank(9, 0);
    GreyToSdf(blank.data(), 3, 3, 3, 2, a);
    ASSERT_EQ(a.width, 7);
    for (uint8_t v : a.pixels) ASSERT_EQ(v, 0) << "no outline anywhere: everything is far outside";
}

// FreeType's renderer for one glyph: the coverage bitmap, then its field.
bool FreeTypeField(FT_Face face, char32_t c, SdfBitmap& out) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) != 0) return false;
    const FT_Bitmap& b = face->glyph->bitmap;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = face->glyph->bitmap_left;
    out.top = face->glyph->bitmap_top;
    out.pixels.clear();
    for (int y = 0; y < out.height; ++y)
        out.pixels.insert(out.pixels.end(), b.buffer + y * b.pitch, b.buffer + y * b.pitch + out.width);
    return true;
}

TEST(FontFaceTest, FieldsMatchFreeTypesOwnRendererOnRealGlyphs) {
    struct Font {
        const char* path;
        std::u32string text;  // what the game's labels use: digits and signs, and Chinese
    };
    const Font fonts[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", U"0123456789+-xX!?%:/.,OIgW_@"},
        {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
         U"小队冲锋拖动手指左右移动加载中开始游戏关卡完成失败重试继续设置收集等级金币商店宝箱翻倍"},
    };
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Int spread = FontAtlas::kSpread;
    FT_Property_Set(library, "bsdf", "spread", &spread);
    int fontsTried = 0;
    for (const Font& font : fonts) {
        FILE* f = std::fopen(font.path, "rb");
        if (!f) continue;
        std::fclose(f);
        ++fontsTried;
        FontFace ours;
        ASSERT_TRUE(ours.Open(font.path, FontAtlas::kBasePx, FontAtlas::kSpread, nullptr)) << font.path;
        FT_Face face = nullptr;
        ASSERT_EQ(FT_New_Face(library, font.path, 0, &face), 0);
        FT_Set_Pixel_Sizes(face, 0, FontAtlas::kBasePx);
        long pixels = 0, exact = 0;
        for (char32_t c : font.text) {
            SdfBitmap mine, theirs;
            ASSERT_TRUE(ours.RenderSdf(c, mine)) << static_cast<uint32_t>(c);
            ASSERT_TRUE(FreeTypeField(face, c, theirs)) << static_cast<uint32_t>(c);
            ASSERT_EQ(mine.width, theirs.width) << static_cast<uint32_t>(c);
            ASSERT_EQ(mine.height, theirs.height) << static_cast<uint32_t>(c);
            EXPECT_EQ(mine.left, theirs.left) << static_cast<uint32_t>(c);
            EXPECT_EQ(mine.top, theirs.top) << static_cast<uint32_t>(c);
            // FreeType leaves the rightmost column at its farthest outside value; it lies a whole spread
            // away from any ink, where nothing is drawn.
            int worst = 0;
            for (int y = 0; y < mine.height; ++y)
                for (int x = 0; x + 1 < mine.width; ++x) {
                    const int d = std::abs(mine.pixels[y * mine.width + x] - theirs.pixels[y * mine.width + x]);
                    worst = std::max(worst, d);
                    ++pixels;
                    exact += d == 0;
                }
            EXPECT_LE(worst, 3) << "glyph U+" << std::hex << static_cast<uint32_t>(c);
        }
        EXPECT_GT(static_cast<double>(exact) / static_cast<double>(pixels), 0.99) << font.path;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    if (fontsTried == 0) GTEST_SKIP() << "the system fonts are missing (scripts/deps.sh installs them)";
}

}  // namespace
}  // namespace platform::sdl
