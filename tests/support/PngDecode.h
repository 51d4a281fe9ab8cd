/*
 * Takes the bytes of a PNG file apart and gives back the pixels together with the stages before
 * them. DecodePng walks the chunks and joins the image data, reads the header, unwraps the stored
 * blocks into raw and then undoes the row filters into rgba; each stage relies on the checks of
 * the one before. The first failed check ends the work with its reason in error. Whatever was
 * filled in by then stays in the result, so error has to be looked at before the pixels are used.
 */
#pragma once
// A small PNG decoder for tests and the window test's checker, written apart from the game's encoder so
// that it checks the encoder instead of repeating it: chunks and their CRCs, the header, the zlib stream
// (stored deflate blocks only, which is what the encoder writes) with its Adler-32, and the row filters.
// Reads 8-bit RGB or RGBA without interlace; anything else is refused with a reason.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
};

struct DecodedPng {
    std::string error;  // empty when the file was read
    std::vector<PngChunk> chunks;
    int width = 0, height = 0, channels = 0;
    std::vector<uint8_t> raw;   // the inflated image data: per row a filter byte, then the row
    std::vector<uint8_t> rgba;  // the pixels, top-down rows, alpha 255 for RGB
    // Needs x from 0 to width - 1 and y from 0 to height - 1. With width 10, At(3, 2) is at byte
    // (2 * 10 + 3) * 4 = 92.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

inline uint32_t PngBe32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// CRC-32 taken a byte at a time; the table is built once, on the first call. Empty input gives 0.
inline uint32_t PngCrc(const uint8_t* data, size_t size) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

inline uint32_t PngAdler(const std::vector<uint8_t>& data) {
    uint32_t a = 1, b = 0;
    for (uint8_t v : data) {
        // Reducing both sums at each step keeps them below 65521, so each fits its half of the
        // result. A single byte 5 gives a = b = 6, so 0x00060006.
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

inline DecodedPng DecodePng(const std::vector<uint8_t>& d) {
    DecodedPng img;
    auto fail = [&](const std::string& why) {
        img.error = why;
        return img;
    };
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (d.size() < 8 || !std::equal(kSignature, kSignature + 8, d.begin())) return fail("not a PNG");
    std::vector<uint8_t> z;
    size_t p = 8;
    bool ended = false;
    while (!ended && p + 12 <= d.size()) {
        const uint32_t len = PngBe32(&d[p]);
        if (p + 12 + len > d.size()) return fail("truncated chunk");
        PngChunk c;
        c.type.assign(reinterpret_cast<const char*>(&d[p + 4]), 4);
        c.data.assign(d.begin() + static_cast<long>(p + 8), d.begin() + static_cast<long>(p + 8 + len));
        // The CRC covers the type and the data but not the length, hence the start at p + 4 and
        // len + 4 bytes.
        if (PngBe32(&d[p + 8 + len]) != PngCrc(&d[p + 4], len + 4)) return fail("bad CRC of " + c.type);
        // One zlib stream may be split over several IDAT chunks at any byte, so it is joined
        // before parsing.
        if (c.type == "IDAT") z.insert(z.end(), c.data.begin(), c.data.end());
        ended = c.type == "IEND";
        img.chunks.push_back(std::move(c));
        p += 12 + len;
    }
    if (!ended) return fail("no IEND chunk");
    if (p != d.size()) return fail("bytes after the last chunk");
    if (img.chunks.front().type != "IHDR" || img.chunks.front().data.size() != 13) return fail("no IHDR first");
    const uint8_t* h = img.chunks.front().data.data();
    img.width = static_cast<int>(PngBe32(h));
    img.height = static_cast<int>(PngBe32(h + 4));
    if (h[8] != 8 || (h[9] != 6 && h[9] != 2) || h[10] != 0 || h[11] != 0 || h[12] != 0)
        return fail("only 8-bit RGB or RGBA without interlace is read");
    img.channels = h[9] == 6 ? 4 : 3;
    if (img.width <= 0 || img.height <= 0 || img.width > 16384 || img.height > 16384) return fail("bad size");

    // zlib: header (deflate, check bits), stored blocks, Adler-32 of the inflated data.
    if (z.size() < 6 || (z[0] & 0x0F) != 8 || ((z[0] << 8) | z[1]) % 31 != 0) return fail("bad zlib header");
    size_t at = 2;
    for (bool last = false; !last;) {
        if (at + 5 > z.size()) return fail("truncated image data");
        last = z[at] & 1;
        if (((z[at] >> 1) & 3) != 0) return fail("compressed deflate blocks are not read");
        const uint16_t len = uint16_t(z[at + 1] | z[at + 2] << 8);
        const uint16_t nlen = uint16_t(z[at + 3] | z[at + 4] << 8);
        // The length is stored twice, the second time inverted: 5 is 05 00 FA FF, low byte first.
        if (uint16_t(~nlen) != len || at + 5 + len > z.size()) return fail("broken stored block");
        img.raw.insert(img.raw.end(), z.begin() + static_cast<long>(at + 5), z.begin() + static_cast<long>(at + 5 + len));
        at += 5 + len;
    }
    if (at + 4 != z.size() || PngBe32(&z[at]) != PngAdler(img.raw)) return fail("bad Adler-32 trailer");

    const size_t stride = static_cast<size_t>(img.width) * img.channels;
    if (img.raw.size() != (stride + 1) * img.height) return fail("image data of the wrong size");
    // The filters count the row above the first one as zeros.
    std::vector<uint8_t> prev(stride, 0), row(stride);
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    const size_t ch = static_cast<size_t>(img.channels);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* src = &img.raw[y * (stride + 1)];
        for (size_t i = 0; i < stride; ++i) {
            // a is the same channel one pixel to the left, b the one above, c the one above left.
            // a comes from row, which is already decoded, not from src.
            const int a = i >= ch ? row[i - ch] : 0, b = prev[i], c = i >= ch ? prev[i - ch] : 0;
            int v = src[1 + i];
            switch (src[0]) {
                case 0: break;
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) / 2; break;
                case 4: {
                    // The neighbour nearest to a + b - c wins, ties going to a, then b: a = 10, b
                    // = 20, c = 12 give q = 18 with distances 8, 2 and 6, so b is added.
                    const int q = a + b - c, pa = std::abs(q - a), pb = std::abs(q - b), pc = std::abs(q - c);
                    v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
                    break;
                }
                default: return fail("bad row filter");
            }
            // Sums wrap modulo 256: 200 + 100 = 300 is stored as 44.
            row[i] = static_cast<uint8_t>(v);
        }
        for (int x = 0; x < img.width; ++x) {
            uint8_t* out = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            for (size_t k = 0; k < 3; ++k) out[k] = row[x * ch + k];
            out[3] = ch == 4 ? row[x * ch + 3] : 255;
        }
        prev.swap(row);
    }
    return img;
}

}  // namespace testsupport
