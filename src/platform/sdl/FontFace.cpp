#include "platform/sdl/FontFace.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform::sdl {
namespace {

// Signed distance from a pixel's centre to the outline that crosses it, taken as a straight line across
// the pixel with the unit gradient (gx, gy) as its normal, placed so that the covered part has the
// area `a` (0..1). Positive when the centre lies on the uncovered side.
float EdgeDistance(float gx, float gy, float a) {
    gx = std::fabs(gx);
    gy = std::fabs(gy);
    if (gx < gy) std::swap(gx, gy);
    if (gx == 0.0f) return 0.5f - a;  // no gradient: a lone speck
    const float corner = 0.5f * gy / gx;  // coverage where the line leaves the pixel's corner triangle
    if (a < corner) return 0.5f * (gx + gy) - std::sqrt(2.0f * gx * gy * a);
    if (a < 1.0f - corner) return (0.5f - a) * gx;
    return -0.5f * (gx + gy) + std::sqrt(2.0f * gx * gy * (1.0f - a));
}

}  // namespace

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
    spread_ = std::max(1, spread);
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
    // Rasterising first and deriving the field from the anti-aliased bitmap is many times faster than
    // a field from the outline for the many-stroked Chinese glyphs, and looks the same at our sizes.
    // (FreeType's own bitmap-to-field renderer gives the same values, to a level or two, but takes a
    // few milliseconds a glyph, which the first frame and every new label would wait for.)
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& b = slot->bitmap;
    const int width = static_cast<int>(b.width), height = static_cast<int>(b.rows);
    if (width == 0 || height == 0) return true;  // an outline too thin to cover a pixel: nothing to draw
    const uint8_t* grey = b.buffer;
    int pitch = b.pitch;
    std::vector<uint8_t> expanded;
    if (b.pixel_mode == FT_PIXEL_MODE_MONO) {  // an embedded bitmap strike: one bit a pixel
        expanded.resize(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
            for (int x = 0; x < width; ++x)
                expanded[static_cast<size_t>(y) * width + x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        }
        grey = expanded.data();
        pitch = width;
    } else if (b.pixel_mode != FT_PIXEL_MODE_GRAY) {
        return false;  // colour bitmaps (emoji) have no single outline
    }
    GreyToSdf(grey, width, height, pitch, spread_, out);
    out.left = slot->bitmap_left - spread_;
    out.top = slot->bitmap_top + spread_;
    return true;
}

void GreyToSdf(const uint8_t* grey, int width, int height, int pitch, int spread, SdfBitmap& out) {
    spread = std::max(1, spread);
    const int w = width + 2 * spread, h = height + 2 * spread;
    out.width = w;
    out.height = h;
    out.pixels.assign(static_cast<size_t>(w) * h, 0);
    // The field's pixels with a ring of empty ones around them, so that every neighbour can be read
    // without a bounds check.
    const int gw = w + 2, gh = h + 2;
    std::vector<uint8_t> a(static_cast<size_t>(gw) * gh, 0);
    for (int y = 0; y < height; ++y)
        std::copy_n(grey + static_cast<ptrdiff_t>(y) * pitch, width,
                    a.begin() + static_cast<ptrdiff_t>(y + spread + 1) * gw + spread + 1);

    // Per pixel the vector to the nearest outline point found so far, and its squared length.
    struct Nearest {
        float x, y, d2;
    };
    constexpr float kFar = 1.0e4f;  // none found yet: farther than any real one
    std::vector<Nearest> nearest(static_cast<size_t>(gw) * gh, {kFar, kFar, 2.0f * kFar * kFar});

    // Edge pixels: partly covered, or covered next to an empty one. Each knows its outline point from
    // its own coverage and the direction of the coverage gradient (a Sobel kernel weighted for
    // isotropy).
    constexpr float kDiagonal = 1.41421356f;
    for (int y = 1; y <= h; ++y)
        for (int x = 1; x <= w; ++x) {
            const size_t i = static_cast<size_t>(y) * gw + x;
            const int v = a[i];
            if (v == 0) continue;
            const uint8_t* up = &a[i - gw];
            const uint8_t* mid = &a[i];
            const uint8_t* down = &a[i + gw];
            if (v == 255 && up[-1] && up[0] && up[1] && mid[-1] && mid[1] && down[-1] && down[0] && down[1]) continue;
            float gx = (up[1] + kDiagonal * mid[1] + down[1]) - (up[-1] + kDiagonal * mid[-1] + down[-1]);
            float gy = (down[-1] + kDiagonal * down[0] + down[1]) - (up[-1] + kDiagonal * up[0] + up[1]);
            const float length = std::sqrt(gx * gx + gy * gy);
            if (length > 0.0f) {
                gx /= length;
                gy /= length;
            }
            // Coverage in 256ths, as FreeType's renderers read a grey level.
            const float d = EdgeDistance(gx, gy, static_cast<float>(v) / 256.0f);
            nearest[i] = {gx * d, gy * d, d * d};
        }

    // Two sweeps, down and up, each pulling from the neighbours already visited: a neighbour's nearest
    // point seen from here is its vector plus the step to it.
    auto pull = [&](size_t i, int dx, int dy) {
        const Nearest& q = nearest[i + static_cast<ptrdiff_t>(dy) * gw + dx];
        const float nx = q.x + static_cast<float>(dx), ny = q.y + static_cast<float>(dy);
        const float d2 = nx * nx + ny * ny;
        if (d2 < nearest[i].d2) nearest[i] = {nx, ny, d2};
    };
    for (int y = 1; y <= h; ++y) {
        const size_t row = static_cast<size_t>(y) * gw;
        for (int x = 1; x <= w; ++x) {
            pull(row + x, -1, 0);
            pull(row + x, -1, -1);
            pull(row + x, 0, -1);
            pull(row + x, 1, -1);
        }
        for (int x = w; x >= 1; --x) pull(row + x, 1, 0);
    }
    for (int y = h; y >= 1; --y) {
        const size_t row = static_cast<size_t>(y) * gw;
        for (int x = w; x >= 1; --x) {
            pull(row + x, 1, 0);
            pull(row + x, 1, 1);
            pull(row + x, 0, 1);
            pull(row + x, -1, 1);
        }
        for (int x = 1; x <= w; ++x) pull(row + x, -1, 0);
    }

    // 128 on the outline, 128 / spread a pixel, larger inside; distances truncated to whole levels and
    // saturated at the spread (255 deepest inside, 0 farthest outside).
    const float limit = static_cast<float>(spread);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y + 1) * gw + x + 1;
            const float d = std::min(std::sqrt(nearest[i].d2), limit);
            const int level = static_cast<int>(d / limit * 128.0f);
            out.pixels[static_cast<size_t>(y) * w + x] =
                static_cast<uint8_t>(a[i] >= 128 ? 128 + std::min(level, 127) : 128 - std::min(level, 128));
        }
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
