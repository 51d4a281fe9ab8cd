#pragma once
// The glyph atlas: every character the game shows, rasterised the first time it is needed as a
// distance field and packed into square single-channel pages (a new page opens when one is full). The
// renderer uploads the dirty part of each page once per frame and draws text as quads into it, so all
// text of a frame shares one texture array.
//
// Glyphs come from the first font that has them: a Latin face (digits and letters), then a Chinese face,
// then the built-in 5 x 7 ASCII font; a character none of them has is skipped. Metrics are in em units
// (1 = the font size), y up from the baseline.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/sdl/FontFace.h"

namespace platform::sdl {

struct AtlasRect {
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Shelf packing of rectangles into pages of pageSize x pageSize, with `padding` empty pixels around
// each so that filtering never bleeds a neighbour in.
class AtlasPacker {
public:
    explicit AtlasPacker(int pageSize, int padding = 1);
    // False only when the rectangle cannot fit an empty page.
    bool Pack(int width, int height, AtlasRect& out);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageSize() const { return pageSize_; }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;  // next free column
    };
    struct Page {
        std::vector<Shelf> shelves;
        int nextY = 0;
    };
    bool PackInPage(Page& page, int w, int h, AtlasRect& out);

    int pageSize_;
    int padding_;
    std::vector<Page> pages_;
};

struct GlyphInfo {
    bool known = false;     // some font has the character; unknown ones are skipped
    bool drawable = false;  // has pixels (a space has none)
    int page = 0;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v0 at the bitmap's top row
    float left = 0, top = 0;               // top-left of the quad from the pen, em units, y up
    float width = 0, height = 0;           // em units
    float advance = 0;                     // em units
};

class FontAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kBasePx = 48;  // rasterisation size of one em
    static constexpr int kSpread = 6;   // pixels of distance stored around each outline

    explicit FontAtlas(int pageSize = kPageSize);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Opens the fonts found in the usual system places, or with onlyFolder given, the files of the same
    // names in that folder alone. False when no font with Chinese glyphs was found; error then names
    // what is missing and where it was looked for (Latin falls back to the built-in font).
    bool OpenSystemFonts(std::string* error, const std::string& onlyFolder = {});
    // Opens the given files as the Latin and the Chinese face (an empty path: none).
    void OpenFiles(const std::string& latinPath, const std::string& cjkPath);
    bool hasLatinFace() const { return latin_.isOpen(); }
    bool hasCjkFace() const { return cjk_.isOpen(); }

    // The glyph of a code point, rasterised and packed on first use.
    const GlyphInfo& Glyph(char32_t codePoint);
    // True once the code point has been looked at (drawable or not): Glyph then costs a look-up only.
    bool IsCached(char32_t codePoint) const;

    float ascender() const { return ascender_; }    // em units above the baseline
    float descender() const { return descender_; }  // em units below it (negative)
    float lineHeight() const { return ascender_ - descender_; }

    int pageSize() const { return pageSize_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }
    const uint8_t* pagePixels(int page) const { return pages_[page].pixels.data(); }
    // The part of a page written since the last call (and clears it); false when nothing changed.
    bool TakeDirty(int page, AtlasRect& rect);

private:
    struct Page {
        std::vector<uint8_t> pixels;
        int minX, minY, maxX, maxY;  // dirty region, empty when minX > maxX
    };
    GlyphInfo Rasterise(char32_t codePoint);
    bool RenderBuiltin(char32_t codePoint, SdfBitmap& out);
    void UpdateMetrics();

    int pageSize_;
    AtlasPacker packer_;
    std::vector<Page> pages_;
    FontFace latin_;
    FontFace cjk_;
    std::array<GlyphInfo, 128> ascii_{};
    std::array<bool, 128> asciiDone_{};
    std::unordered_map<char32_t, GlyphInfo> others_;
    SdfBitmap scratch_;
    float ascender_ = 0.8f;
    float descender_ = -0.2f;
};

}  // namespace platform::sdl
