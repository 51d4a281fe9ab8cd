/*
 * Turns code points into distance-field glyphs on shared texture pages, each made on first request
 * and then cached. Glyph calls Rasterise on a miss, which tries the Latin face, the Chinese face
 * and the built-in dot font in that order, lets AtlasPacker find a place and copies the pixels
 * into the page. Every copy widens the page's dirty box, which TakeDirty hands over and resets.
 * Open the fonts before asking for glyphs: opening one here does not redo glyphs already cached.
 */
#include "platform/sdl/FontAtlas.h"

#include <algorithm>
#include <cstdio>

#include "platform/sdl/FontBuiltin.h"

namespace platform::sdl {
namespace {

// Standard places of the fonts, desktop first, then the phones' system folders.
constexpr const char* kLatinFonts[] = {
#ifdef __EMSCRIPTEN__
    "/fonts/latin.ttf",  // the web page's packaged subset of the Latin font
#endif
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/system/fonts/Roboto-Bold.ttf",
    "/system/fonts/Roboto-Regular.ttf",
};
constexpr const char* kCjkFonts[] = {
#ifdef __EMSCRIPTEN__
    "/fonts/game.ttf",  // the web page's packaged subset: every character the game's texts use
#endif
    "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/truetype/droid/DroidSansFallback.ttf",
    "/usr/share/fonts/droid/DroidSansFallbackFull.ttf",
    "/usr/share/fonts/google-droid/DroidSansFallbackFull.ttf",
    "/system/fonts/DroidSansFallback.ttf",
    "/system/fonts/NotoSansCJK-Regular.ttc",
};

// Tests by opening for reading, so a file without read permission counts as absent and the search
// moves on.
bool FileExists(const std::string& path) {
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        std::fclose(f);
        return true;
    }
    return false;
}

// The first of the places that holds a file: the places themselves, or with a folder given, the same
// file names in that folder.
template <size_t N>
std::string FirstFont(const char* const (&places)[N], const std::string& folder) {
    for (const char* p : places) {
        std::string path = p;
        // With folder "fonts", "/system/fonts/Roboto-Bold.ttf" becomes "fonts/Roboto-Bold.ttf".
        if (!folder.empty()) path = folder + "/" + path.substr(path.find_last_of('/') + 1);
        if (FileExists(path)) return path;
    }
    return {};
}

// The built-in font: one dot is this many pixels at the base size, a glyph cell 6 dots wide and the
// capital height 7 dots, about the proportions of a real font at one em.
constexpr int kDotPx = FontAtlas::kBasePx / 10;

}  // namespace

AtlasPacker::AtlasPacker(int pageSize, int padding) : pageSize_(pageSize), padding_(padding) {}

bool AtlasPacker::PackInPage(Page& page, int w, int h, AtlasRect& out) {
    // The lowest shelf that is tall enough without wasting more than a third of its height.
    Shelf* best = nullptr;
    // An item 20 high accepts shelves 20 to 30 high; at 31 it is refused and a new shelf is
    // opened.
    for (Shelf& s : page.shelves)
        if (s.height >= h && s.height * 2 <= h * 3 && s.x + w <= pageSize_ && (!best || s.height < best->height))
            best = &s;
    if (!best) {
        // Shelves are stacked downwards and never resized, so only the space below the last one
        // can take a new one.
        if (page.nextY + h > pageSize_) return false;
        page.shelves.push_back({page.nextY, h, 0});
        page.nextY += h;
        best = &page.shelves.back();
    }
    // The caller gets the inner corner, while the shelf advances by the padded width.
    out.x = best->x + padding_;
    out.y = best->y + padding_;
    best->x += w;
    return true;
}

// With padding 1, a 30 by 40 item reserves 32 by 42. The size check comes first, so an oversized
// item adds no page and the final PackInPage on an empty page has room.
bool AtlasPacker::Pack(int width, int height, AtlasRect& out) {
    const int w = width + 2 * padding_, h = height + 2 * padding_;
    if (w > pageSize_ || h > pageSize_ || width < 0 || height < 0) return false;
    out.width = width;
    out.height = height;
    // Earlier pages are tried first, so small items still fill the gaps left there.
    for (size_t i = 0; i < pages_.size(); ++i)
        if (PackInPage(pages_[i], w, h, out)) {
            out.page = static_cast<int>(i);
            return true;
        }
    pages_.emplace_back();
    out.page = static_cast<int>(pages_.size() - 1);
    return PackInPage(pages_.back(), w, h, out);
}

// One texel of padding on each side keeps neighbouring glyphs two texels apart, so linear
// filtering at an edge does not pick up the next glyph.
FontAtlas::FontAtlas(int pageSize) : pageSize_(pageSize), packer_(pageSize, 1) {}
FontAtlas::~FontAtlas() = default;

// The result depends on the Chinese face alone. A missing Latin face is mentioned only when the
// Chinese one failed too, and error stays untouched on success.
bool FontAtlas::OpenSystemFonts(std::string* error, const std::string& onlyFolder) {
    const std::string latin = FirstFont(kLatinFonts, onlyFolder), cjk = FirstFont(kCjkFonts, onlyFolder);
    std::string why;
    if (!latin.empty()) latin_.Open(latin, kBasePx, kSpread, nullptr);
    if (!cjk.empty()) cjk_.Open(cjk, kBasePx, kSpread, &why);
    UpdateMetrics();
    if (cjk_.isOpen()) return true;
    if (error) {
        if (!why.empty())  // found but unusable (a damaged or truncated file)
            *error = why;
        else if (onlyFolder.empty())
            *error = "font: no Chinese font found (install the package fonts-droid-fallback)";
        else
            *error = "font: no Chinese font found in " + onlyFolder;
        *error += "; Chinese labels will not show";
        if (!latin_.isOpen()) *error += ", Latin text uses the built-in font";
    }
    return false;
}

// An empty path leaves that face as it is.
void FontAtlas::OpenFiles(const std::string& latinPath, const std::string& cjkPath) {
    if (!latinPath.empty()) latin_.Open(latinPath, kBasePx, kSpread, nullptr);
    if (!cjkPath.empty()) cjk_.Open(cjkPath, kBasePx, kSpread, nullptr);
    UpdateMetrics();
}

void FontAtlas::UpdateMetrics() {
    // Line metrics of the Chinese face when there is one: its glyphs are the tallest.
    const FontFace* f = cjk_.isOpen() ? &cjk_ : latin_.isOpen() ? &latin_ : nullptr;
    // Metrics are stored in ems, so they scale with any text size. Without a usable ascender the
    // fallback splits one em into 0.8 above and 0.2 below the baseline.
    if (f && f->ascender() > 0.0f) {
        ascender_ = f->ascender() / kBasePx;
        descender_ = f->descender() / kBasePx;
    } else {
        ascender_ = 0.8f;
        descender_ = -0.2f;
    }
}

// ASCII takes an array instead of a map look-up, as does its done flag. A character that no font
// can draw is cached too, so the fonts are not searched again for it.
const GlyphInfo& FontAtlas::Glyph(char32_t codePoint) {
    if (codePoint < 128) {
        if (!asciiDone_[codePoint]) {
            ascii_[codePoint] = Rasterise(codePoint);
            asciiDone_[codePoint] = true;
        }
        return ascii_[codePoint];
    }
    auto it = others_.find(codePoint);
    if (it == others_.end()) it = others_.emplace(codePoint, Rasterise(codePoint)).first;
    return it->second;
}

bool FontAtlas::IsCached(char32_t codePoint) const {
    return codePoint < 128 ? asciiDone_[codePoint] : others_.count(codePoint) != 0;
}

bool FontAtlas::RenderBuiltin(char32_t codePoint, SdfBitmap& out) {
    const uint8_t* rows = BuiltinGlyphRows(codePoint);
    if (!rows) return false;
    const int w = kBuiltinGlyphWidth * kDotPx, h = kBuiltinGlyphHeight * kDotPx;
    std::vector<uint8_t> coverage(static_cast<size_t>(w) * h, 0);
    bool any = false;
    // Blows each dot up to a square of kDotPx pixels. Bit 4 of a row is the leftmost dot: were
    // kDotPx 4, pixel column 9 would fall in dot 2 and test 0x04.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (rows[y / kDotPx] & (0x10 >> (x / kDotPx))) {
                coverage[static_cast<size_t>(y) * w + x] = 255;
                any = true;
            }
    out.advance = static_cast<float>((kBuiltinGlyphWidth + 1) * kDotPx);
    // A blank such as the space succeeds with an advance and no pixels, and so takes no atlas
    // room.
    if (!any) {
        out.width = out.height = 0;
        out.pixels.clear();
        return true;
    }
    CoverageToSdf(coverage, w, h, kSpread, out);
    // Half of the one-dot gap in the advance goes to the left of the glyph, and kSpread makes room
    // for the distance border around it.
    out.left = -kSpread + kDotPx / 2;
    out.top = h + kSpread;
    return true;
}

GlyphInfo FontAtlas::Rasterise(char32_t codePoint) {
    GlyphInfo g;
    // Reused for every glyph to save allocations; its contents last only until the next call.
    SdfBitmap& bmp = scratch_;
    bool ok = false;
    if (codePoint < 0x20 && codePoint != '\t') return g;  // control characters draw nothing
    if (latin_.HasGlyph(codePoint)) ok = latin_.RenderSdf(codePoint, bmp);
    if (!ok && cjk_.HasGlyph(codePoint)) ok = cjk_.RenderSdf(codePoint, bmp);
    // A tab that neither face could draw becomes a built-in space.
    if (!ok) ok = RenderBuiltin(codePoint == '\t' ? U' ' : codePoint, bmp);
    if (!ok) return g;
    g.known = true;
    const float em = static_cast<float>(kBasePx);
    g.advance = bmp.advance / em;
    if (bmp.width <= 0 || bmp.height <= 0) return g;

    AtlasRect r;
    // A glyph too large for a page keeps its advance, so the text around it stays in place, but it
    // is not drawable.
    if (!packer_.Pack(bmp.width, bmp.height, r)) return g;
    // Pages follow the packer's numbering. A new one starts with an inverted dirty box (min above
    // max), which means nothing to upload.
    while (static_cast<int>(pages_.size()) <= r.page) {
        Page p;
        p.pixels.assign(static_cast<size_t>(pageSize_) * pageSize_, 0);
        p.minX = p.minY = pageSize_;
        p.maxX = p.maxY = -1;
        pages_.push_back(std::move(p));
    }
    // Taken after the loop, since push_back may move the pages.
    Page& page = pages_[r.page];
    // Bitmap rows are tightly packed while page rows are pageSize_ apart, hence one copy per row.
    for (int y = 0; y < bmp.height; ++y)
        std::copy_n(bmp.pixels.begin() + static_cast<ptrdiff_t>(y) * bmp.width, bmp.width,
                    page.pixels.begin() + static_cast<ptrdiff_t>(r.y + y) * pageSize_ + r.x);
    // The maxima are inclusive, so TakeDirty adds 1 to get a size.
    page.minX = std::min(page.minX, r.x);
    page.minY = std::min(page.minY, r.y);
    page.maxX = std::max(page.maxX, r.x + bmp.width - 1);
    page.maxY = std::max(page.maxY, r.y + bmp.height - 1);

    const float inv = 1.0f / static_cast<float>(pageSize_);
    g.drawable = true;
    g.page = r.page;
    // On a page 1024 wide, x 256 and width 64 give u0 0.25 and u1 0.3125.
    g.u0 = r.x * inv;
    g.v0 = r.y * inv;
    g.u1 = (r.x + bmp.width) * inv;
    g.v1 = (r.y + bmp.height) * inv;
    g.left = bmp.left / em;
    g.top = bmp.top / em;
    g.width = bmp.width / em;
    g.height = bmp.height / em;
    return g;
}

// Columns 10 to 19 give a width of 10. The box is emptied on return, so the caller has to upload
// the area now: it is not reported again until another glyph touches it.
bool FontAtlas::TakeDirty(int page, AtlasRect& rect) {
    if (page < 0 || page >= pageCount()) return false;
    Page& p = pages_[page];
    if (p.minX > p.maxX) return false;
    rect = {page, p.minX, p.minY, p.maxX - p.minX + 1, p.maxY - p.minY + 1};
    p.minX = p.minY = pageSize_;
    p.maxX = p.maxY = -1;
    return true;
}

}  // namespace platform::sdl
