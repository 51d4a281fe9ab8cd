#pragma once
// Text layout over the glyph atlas: UTF-8 in, one quad per visible glyph out, placed inside a box by
// its alignment, with line breaks at '\n' and, when wrapping, at spaces and between Chinese characters.
// Works in any unit (pixels for the UI, world units for labels in the scene); y is up.
#include <cstddef>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/Rect.h"
#include "platform/ui/TextAnchor.h"

namespace platform::sdl {

class FontAtlas;

struct GlyphQuad {
    float x0, y0, x1, y1;  // bottom-left and top-right corners
    float u0, v0, u1, v1;  // texture coordinates of those corners
    int page;
    float baseline;  // of the glyph's line, for slanting italics about it
};

struct TextBox {
    Rect rect;              // a zero-size rect places the text around a point
    float size = 24.0f;     // one em in the layout's units
    TextAnchor anchor = TextAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    bool wrap = false;      // break lines that are wider than the rect
};

class TextLayout {
public:
    // Appends the quads of `text` to out and returns the size of the laid-out block.
    glm::vec2 Layout(FontAtlas& atlas, std::string_view text, const TextBox& box, std::vector<GlyphQuad>& out);

private:
    struct Line {
        size_t begin = 0;
        size_t end = 0;
        float width = 0.0f;  // em units
    };
    void BreakLines(FontAtlas& atlas, std::string_view text, float maxWidthEm);
    std::vector<Line> lines_;  // kept between calls so that laying out allocates nothing
};

}  // namespace platform::sdl
