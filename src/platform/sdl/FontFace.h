#pragma once
// One font file opened with FreeType, rendering glyphs as signed distance fields at a fixed pixel size,
// so a single rasterisation serves every text size on screen and in the world.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::sdl {

// A glyph's distance field: 128 is the outline, larger values inside, one unit of 128 per `spread`
// pixels. left/top place the bitmap's top-left corner relative to the pen on the baseline (y up).
struct SdfBitmap {
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    float advance = 0.0f;  // pixels
    std::vector<uint8_t> pixels;  // width * height, top row first
};

class FontFace {
public:
    FontFace();
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Opens the file at pixelSize pixels per em with a distance spread of `spread` pixels.
    bool Open(const std::string& path, int pixelSize, int spread, std::string* error);
    bool isOpen() const;
    const std::string& path() const { return path_; }

    bool HasGlyph(char32_t codePoint) const;
    // False when the face has no glyph for the code point or FreeType fails on it.
    bool RenderSdf(char32_t codePoint, SdfBitmap& out);

    // Pixels at the opened size.
    float ascender() const { return ascender_; }
    float descender() const { return descender_; }  // negative: below the baseline

private:
    struct Ft;
    std::unique_ptr<Ft> ft_;
    std::string path_;
    int spread_ = 0;
    float ascender_ = 0.0f;
    float descender_ = 0.0f;
};

// Distance field of a coverage bitmap (0 outside, 255 inside) with the same encoding as FontFace's,
// padded by `spread` pixels on every side; for bitmaps FreeType did not make (the built-in font).
void CoverageToSdf(const std::vector<uint8_t>& coverage, int width, int height, int spread, SdfBitmap& out);

// Distance field of an anti-aliased glyph bitmap (grey levels, `pitch` bytes a row), padded by `spread`
// pixels on every side: each edge pixel places the outline inside itself from its grey level and the
// local gradient, and two sweeps carry the nearest outline point to every other pixel. Only the pixels'
// fields are written (not left, top or advance).
void GreyToSdf(const uint8_t* grey, int width, int height, int pitch, int spread, SdfBitmap& out);

}  // namespace platform::sdl
