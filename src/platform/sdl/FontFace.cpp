#include "platform/sdl/FontFace.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

namespace platform::sdl {

struct FontFace::Ft {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Ft() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

FontFace::FontFace() = default;
FontFace::~FontFace() = default;

bool FontFace::Open(const std::string& path, int pixelSize, int spread, std::string* error) {
    auto ft = std::make_unique<Ft>();
    if (FT_Init_FreeType(&ft->library) != 0) {
        if (error) *error = "font: FreeType failed to start";
        return false;
    }
    // Both distance-field renderers (from outlines and from bitmaps) use the same spread.
    FT_Int s = spread;
    FT_Property_Set(ft->library, "sdf", "spread", &s);
    FT_Property_Set(ft->library, "bsdf", "spread", &s);
    if (FT_New_Face(ft->library, path.c_str(), 0, &ft->face) != 0) {
        if (error) *error = "font: cannot open " + path;
        return false;
    }
    if (FT_Set_Pixel_Sizes(ft->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        if (error) *error = "font: " + path + " has no scalable outlines";
        return false;
    }
    ascender_ = static_cast<float>(ft->face->size->metrics.ascender) / 64.0f;
    descender_ = static_cast<float>(ft->face->size->metrics.descender) / 64.0f;
    ft_ = std::move(ft);
    path_ = path;
    return true;
}

bool FontFace::isOpen() const { return ft_ != nullptr; }

bool FontFace::HasGlyph(char32_t codePoint) const {
    return ft_ && FT_Get_Char_Index(ft_->face, static_cast<FT_ULong>(codePoint)) != 0;
}

bool FontFace::RenderSdf(char32_t codePoint, SdfBitmap& out) {
    if (!ft_) return false;
    const FT_UInt index = FT_Get_Char_Index(ft_->face, static_cast<FT_ULong>(codePoint));
    if (index == 0) return false;
    if (FT_Load_Glyph(ft_->face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING) != 0) return false;
    FT_GlyphSlot slot = ft_->face->glyph;
    out.advance = static_cast<float>(slot->advance.x) / 64.0f;
    out.pixels.clear();
    out.width = out.height = out.left = out.top = 0;
    if (slot->format == FT_GLYPH_FORMAT_OUTLINE && slot->outline.n_points == 0) return true;  // a space
    // Rasterising first and deriving the field from the bitmap is several times faster than the
    // outline-based field for the many-stroked Chinese glyphs, and looks the same at our sizes.
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_SDF) != 0) return false;
    const FT_Bitmap& b = slot->bitmap;
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY) return false;
    out.width = static_cast<int>(b.width);
    out.height = static_cast<int>(b.rows);
    out.left = slot->bitmap_left;
    out.top = slot->bitmap_top;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
        std::copy(row, row + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
    }
    return true;
}

void CoverageToSdf(const std::vector<uint8_t>& coverage, int width, int height, int spread, SdfBitmap& out) {
    const int w = width + 2 * spread, h = height + 2 * spread;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    // The glyph as inside / outside on a grid with a further margin of the spread, so that every offset
    // of the search window can be read without a bounds check.
    const int gw = w + 2 * spread, gh = h + 2 * spread;
    std::vector<uint8_t> in(static_cast<size_t>(gw) * gh, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            in[static_cast<size_t>(y + 2 * spread) * gw + x + 2 * spread] =
                coverage[static_cast<size_t>(y) * width + x] >= 128;
    // The search window's offsets, nearest first: the first pixel of the other kind found is the
    // nearest. The edge lies half a pixel before it.
    struct Offset {
        std::ptrdiff_t step;
        float distance;
    };
    std::vector<Offset> offsets;
    for (int dy = -spread; dy <= spread; ++dy)
        for (int dx = -spread; dx <= spread; ++dx)
            if (dx || dy)
                offsets.push_back({static_cast<std::ptrdiff_t>(dy) * gw + dx,
                                   std::sqrt(static_cast<float>(dx * dx + dy * dy)) - 0.5f});
    std::stable_sort(offsets.begin(), offsets.end(),
                     [](const Offset& a, const Offset& b) { return a.distance < b.distance; });
    const float limit = static_cast<float>(spread);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint8_t* here = &in[static_cast<size_t>(y + spread) * gw + x + spread];
            float best = limit;
            for (const Offset& o : offsets)
                if (here[o.step] != *here) {
                    best = std::min(best, o.distance);
                    break;
                }
            const float signedDist = *here ? best : -best;
            const float v = 128.0f + signedDist / limit * 128.0f;
            out.pixels[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
        }
}

}  // namespace platform::sdl
