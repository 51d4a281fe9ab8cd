// UTF-8 decoding and text layout: alignment in the box, line breaks, wrapping, and characters that no
// font has.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/FontText.h"

namespace platform::sdl {
namespace {

// Lays strings out with TextLayout and judges the resulting quads by their edges and baselines.
// The fixture's atlas loads no font face, so glyph sizes come from the built-in font and stay the
// same on every machine; the Chinese wrapping test needs system fonts and skips without them. Y
// grows upwards here: the first line has the largest baseline. Box gathers the quads' outer edges
// through Bounds.
struct Box {
    // Inside out at first, so the first quad sets all four edges. Without quads it stays that way,
    // so tests measure only text that draws something.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
};
Box Bounds(const std::vector<GlyphQuad>& quads) {
    Box b;
    for (const GlyphQuad& q : quads) {
        b.minX = std::min(b.minX, q.x0);
        b.minY = std::min(b.minY, q.y0);
        b.maxX = std::max(b.maxX, q.x1);
        b.maxY = std::max(b.maxY, q.y1);
    }
    return b;
}

class TextLayoutTest : public testing::Test {
protected:
    TextLayoutTest() { atlas.OpenFiles("", ""); }
    // Returns a fresh vector on each call, so results can be compared side by side, while the
    // atlas keeps its cached glyphs between calls.
    std::vector<GlyphQuad> Lay(std::string_view text, TextBox box) {
        std::vector<GlyphQuad> out;
        layout.Layout(atlas, text, box, out);
        return out;
    }
    FontAtlas atlas{512};
    TextLayout layout;
};

TEST_F(TextLayoutTest, PlacesTheTextByItsAlignment) {
    TextBox box;
    box.rect = Rect{{100, 100}, {400, 200}};
    box.size = 20;
    const float slack = 0.3f * box.size;  // side bearings and the distance-field margin
    // Relies on the anchors being numbered row by row from the upper left. Anchor 5 gives column 2
    // and row 1: right edge near 400, vertical middle near 150.
    for (int a = 0; a < 9; ++a) {
        box.anchor = static_cast<TextAnchor>(a);
        const Box b = Bounds(Lay("1234", box));
        const int column = a % 3, row = a / 3;
        SCOPED_TRACE("anchor " + std::to_string(a));
        // Picks the edge that the anchor pins down: left, middle or right.
        const float x = column == 0 ? b.minX : column == 1 ? (b.minX + b.maxX) / 2 : b.maxX;
        EXPECT_NEAR(x, column == 0 ? 100 : column == 1 ? 250 : 400, slack);
        // Row 0 is the top, which is the larger Y. The text's upper edge must lie between 180 and
        // 206.
        if (row == 0) {
            EXPECT_LE(b.maxY, 200 + slack);
            EXPECT_GT(b.maxY, 200 - box.size);
        } else if (row == 1) {
            EXPECT_NEAR((b.minY + b.maxY) / 2, 150, box.size * 0.3f);
        } else {
            EXPECT_GE(b.minY, 100 - slack);
            EXPECT_LT(b.minY, 100 + box.size * 0.5f);
        }
    }
}

TEST_F(TextLayoutTest, ScalesWithTheSizeAndSkipsWhatCannotBeDrawn) {
    TextBox small, big;
    small.size = 10;
    big.size = 40;
    const Box a = Bounds(Lay("88", small)), b = Bounds(Lay("88", big));
    // Sizes 10 and 40 give a ratio of 4; this holds only if the margins around the glyphs scale as
    // well.
    EXPECT_NEAR((b.maxX - b.minX) / (a.maxX - a.minX), 4.0f, 0.01f);
    EXPECT_EQ(Lay("8 8", small).size(), 2u) << "a space takes room but no quad";
    // The literal is split because a hex escape takes every hex digit that follows: joined, the
    // final 8 would become part of the escape.
    EXPECT_EQ(Lay("8\xE5\xB0\x8F" "8", small).size(), 2u) << "a character no font has is skipped";
    EXPECT_NEAR(Bounds(Lay("8\xE5\xB0\x8F" "8", small)).maxX, Bounds(Lay("88", small)).maxX, 1e-4f)
        << "and takes no room";
    EXPECT_TRUE(Lay("", small).empty());
    // A size of zero must give no quads instead of degenerate ones.
    small.size = 0;
    EXPECT_TRUE(Lay("8", small).empty());
}

TEST_F(TextLayoutTest, BreaksAtNewlinesAndWrapsAtSpaces) {
    TextBox box;
    box.rect = Rect{{0, 0}, {1000, 0}};
    box.size = 10;
    box.anchor = TextAnchor::UpperLeft;
    const std::vector<GlyphQuad> two = Lay("11\n11", box);
    ASSERT_EQ(two.size(), 4u);
    // Quads come in reading order, two to a line, so 0 and 2 are the first of each line. The
    // difference is positive because lines go down while Y goes up.
    const float step = two[0].baseline - two[2].baseline;
    EXPECT_NEAR(step, atlas.lineHeight() * box.size, 1e-3f);
    EXPECT_NEAR(two[0].x0, two[2].x0, 1e-4f) << "each line starts at the left edge";
    box.lineSpacing = 2.0f;
    const std::vector<GlyphQuad> spaced = Lay("11\n11", box);
    EXPECT_NEAR(spaced[0].baseline - spaced[2].baseline, 2 * step, 1e-3f);

    // Wrapping keeps every line inside a narrow box and puts the words on separate lines.
    box.lineSpacing = 1.0f;
    // The width is 43.75. At 6.25 a character, one word takes 25, but two words and a space take
    // 56.25, so each word gets its own line.
    box.rect = Rect{{0, 0}, {7 * box.size * 0.625f, 0}};  // about seven characters
    box.wrap = true;
    const std::vector<GlyphQuad> wrapped = Lay("aaaa bbbb cccc", box);
    // Three words of four letters; the spaces at the breaks leave no quads behind.
    ASSERT_EQ(wrapped.size(), 12u);
    std::vector<float> baselines;
    for (const GlyphQuad& q : wrapped) {
        EXPECT_LE(q.x1, box.rect.max.x + 0.3f * box.size);
        // An exact comparison works because the quads of one line share one baseline value. A new
        // entry therefore means a new line.
        if (baselines.empty() || baselines.back() != q.baseline) baselines.push_back(q.baseline);
    }
    EXPECT_EQ(baselines.size(), 3u);
    box.wrap = false;
    // Fourteen characters at 6.25 take about 87, well past the limit of 65.6.
    EXPECT_GT(Bounds(Lay("aaaa bbbb cccc", box)).maxX, box.rect.max.x * 1.5f) << "without wrapping it overflows";
}

TEST(TextLayoutCjkTest, ChineseWrapsBetweenCharacters) {
    FontAtlas atlas;
    std::string error;
    if (!atlas.OpenSystemFonts(&error)) GTEST_SKIP() << error;
    TextLayout layout;
    TextBox box;
    box.size = 10;
    // Each character is one em, 10 units here: three take 30 and fit, a fourth would need 40.
    box.rect = Rect{{0, 0}, {32, 0}};  // three characters a line
    box.wrap = true;
    std::vector<GlyphQuad> quads;
    layout.Layout(atlas, "\xE5\xB0\x8F\xE9\x98\x9F\xE5\x86\xB2\xE9\x94\x8B\xE5\xBC\x80\xE5\xA7\x8B\xE6\xB8\xB8", box,
                  quads);  // 小队冲锋开始游
    // Twenty-one bytes decode to seven characters of three bytes each.
    ASSERT_EQ(quads.size(), 7u);
    // Starts at one for the first line and adds one at each change of baseline. Seven characters
    // split 3, 3 and 1, though the text has no space to break at.
    int lines = 1;
    for (size_t i = 1; i < quads.size(); ++i) lines += quads[i].baseline != quads[i - 1].baseline;
    EXPECT_EQ(lines, 3);
}

}  // namespace
}  // namespace platform::sdl
