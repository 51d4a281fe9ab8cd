#include "platform/sdl/FontText.h"

#include <limits>

#include "platform/sdl/FontAtlas.h"
#include "platform/text/Utf8.h"

namespace platform::sdl {
namespace {

// Malformed bytes in a label decode as U+FFFD one byte at a time (Utf8Next), so a broken label still
// shows everything around the fault.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }
// Chinese, Japanese and Korean text may break between any two characters.
bool IsCjk(char32_t c) { return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF); }

}  // namespace

void TextLayout::BreakLines(FontAtlas& atlas, std::string_view text, float maxWidthEm) {
    lines_.clear();
    Line line;
    // The last place the current line may break: the byte where the next line would start and the
    // width of the line up to there.
    size_t breakAt = std::string_view::npos;
    float widthAtBreak = 0.0f;
    float width = 0.0f;
    size_t i = 0;
    while (i < text.size()) {
        const size_t at = i;
        const char32_t c = Utf8Next(text, i);
        if (c == U'\n') {
            line.end = at;
            line.width = width;
            lines_.push_back(line);
            line = Line{i, i, 0.0f};
            width = 0.0f;
            breakAt = std::string_view::npos;
            continue;
        }
        const GlyphInfo& g = atlas.Glyph(c);
        if (!g.known) continue;
        if (IsSpace(c)) {
            breakAt = i;  // the next line starts after the space, which is not counted
            widthAtBreak = width;
            width += g.advance;
            continue;
        }
        if (IsCjk(c) && at > line.begin) {
            breakAt = at;
            widthAtBreak = width;
        }
        if (width + g.advance > maxWidthEm && breakAt != std::string_view::npos && breakAt > line.begin) {
            line.end = breakAt;
            line.width = widthAtBreak;
            lines_.push_back(line);
            line = Line{breakAt, breakAt, 0.0f};
            // Measure again what has already been passed on the new line.
            width = 0.0f;
            for (size_t j = breakAt; j < at;) width += atlas.Glyph(Utf8Next(text, j)).advance;
            breakAt = std::string_view::npos;
        }
        width += g.advance;
        if (IsCjk(c)) {
            breakAt = i;
            widthAtBreak = width;
        }
    }
    line.end = text.size();
    line.width = width;
    lines_.push_back(line);
    // Trailing spaces do not take part in the alignment.
    for (Line& l : lines_) {
        size_t end = l.end;
        while (end > l.begin && (text[end - 1] == ' ' || text[end - 1] == '\t')) {
            --end;
            l.width -= atlas.Glyph(U' ').advance;
        }
        l.end = end;
        if (l.width < 0.0f) l.width = 0.0f;
    }
}

glm::vec2 TextLayout::Layout(FontAtlas& atlas, std::string_view text, const TextBox& box, std::vector<GlyphQuad>& out) {
    if (text.empty() || !(box.size > 0.0f)) return {0.0f, 0.0f};
    const float em = box.size;
    const float maxWidth = box.wrap && box.rect.width() > 0.0f ? box.rect.width() / em : std::numeric_limits<float>::max();
    BreakLines(atlas, text, maxWidth);

    const float asc = atlas.ascender(), desc = atlas.descender();
    const float advance = atlas.lineHeight() * box.lineSpacing;  // em units between baselines
    const size_t n = lines_.size();
    const float blockHeight = (asc - desc) + advance * static_cast<float>(n - 1);
    float blockWidth = 0.0f;
    for (const Line& l : lines_) blockWidth = std::max(blockWidth, l.width);

    const int a = static_cast<int>(box.anchor);
    const int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float top;
    if (row == 0) top = box.rect.max.y;
    else if (row == 1) top = box.rect.center().y + blockHeight * em * 0.5f;
    else top = box.rect.min.y + blockHeight * em;

    for (size_t li = 0; li < n; ++li) {
        const Line& l = lines_[li];
        const float baseline = top - (asc + advance * static_cast<float>(li)) * em;
        float x;
        if (column == 0) x = box.rect.min.x;
        else if (column == 1) x = box.rect.center().x - l.width * em * 0.5f;
        else x = box.rect.max.x - l.width * em;
        for (size_t i = l.begin; i < l.end;) {
            const char32_t c = Utf8Next(text, i);
            const GlyphInfo& g = atlas.Glyph(c);
            if (!g.known) continue;
            if (g.drawable) {
                GlyphQuad q;
                q.x0 = x + g.left * em;
                q.x1 = q.x0 + g.width * em;
                q.y1 = baseline + g.top * em;
                q.y0 = q.y1 - g.height * em;
                q.u0 = g.u0;
                q.u1 = g.u1;
                q.v0 = g.v1;  // bottom of the quad is the bitmap's last row
                q.v1 = g.v0;
                q.page = g.page;
                q.baseline = baseline;
                out.push_back(q);
            }
            x += g.advance * em;
        }
    }
    return {blockWidth * em, blockHeight * em};
}

}  // namespace platform::sdl
