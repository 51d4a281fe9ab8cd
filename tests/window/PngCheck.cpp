// Reads the game's screenshots for the window test and prints figures about them, so the test script can
// tell a real picture from a blank or broken one without any image library.
//
//   window_png_check stats FILE [X0 Y0 X1 Y1]   figures of the whole picture or of a region
//   window_png_check diff A B [X0 Y0 X1 Y1]     the share of pixels that differ clearly between two
//
// Regions are fractions of the width and height, measured from the top-left corner. "stats" prints
// "width=W height=H distinct=N ink=I luma=L mean=R,G,B": the number of distinct colours; the share of
// pixels that stand out from the region's most common colour by more than a fifth of the range (text or
// an icon on a flat panel or sky scores a few percent and more, the bare panel or sky near zero); and the
// mean brightness and colour. "diff" prints "changed=F", the share of pixels that differ clearly.
//
// The decoder (tests/support/PngDecode.h) reads 8-bit RGB or RGBA PNGs whose image data is in stored
// (uncompressed) deflate blocks, which is what the game's screenshot writer produces; anything else is
// refused with a reason.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/PngDecode.h"

namespace {

using Image = testsupport::DecodedPng;

[[noreturn]] void Fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "window_png_check: %s: %s\n", file.c_str(), why.c_str());
    std::exit(2);
}

Image Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "cannot open");
    Image img = testsupport::DecodePng(
        std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    if (!img.error.empty()) Fail(file, img.error);
    return img;
}

struct Region {
    int x0, y0, x1, y1;
};

Region ParseRegion(const Image& img, int argc, char** argv, int first) {
    if (argc < first + 4) return {0, 0, img.width, img.height};
    auto at = [&](int i, int size) { return std::clamp(static_cast<int>(std::atof(argv[first + i]) * size), 0, size); };
    Region r{at(0, img.width), at(1, img.height), at(2, img.width), at(3, img.height)};
    if (r.x1 <= r.x0 || r.y1 <= r.y0) Fail(argv[first - 1], "empty region");
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string cmd = argc > 1 ? argv[1] : "";
    if (cmd == "stats" && argc >= 3) {
        const Image img = Load(argv[2]);
        const Region r = ParseRegion(img, argc, argv, 3);
        std::set<uint32_t> colours;
        std::map<uint32_t, long> coarse;  // 5 bits per channel: the background despite dithering and noise
        double sum[3] = {0, 0, 0};
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const uint8_t* p = img.At(x, y);
                colours.insert(uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]);
                ++coarse[uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | (p[2] >> 3)];
                for (int c = 0; c < 3; ++c) sum[c] += p[c];
            }
        uint32_t mode = 0;
        long best = -1;
        for (const auto& [key, count] : coarse)
            if (count > best) best = count, mode = key;
        const int bg[3] = {int((mode >> 10) & 31) * 8 + 4, int((mode >> 5) & 31) * 8 + 4, int(mode & 31) * 8 + 4};
        long ink = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const uint8_t* p = img.At(x, y);
                if (std::abs(p[0] - bg[0]) > 51 || std::abs(p[1] - bg[1]) > 51 || std::abs(p[2] - bg[2]) > 51) ++ink;
            }
        const double n = static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0);
        std::printf("width=%d height=%d distinct=%zu ink=%.5f luma=%.0f mean=%.0f,%.0f,%.0f\n", img.width,
                    img.height, colours.size(), ink / n, (sum[0] * 299 + sum[1] * 587 + sum[2] * 114) / 1000 / n,
                    sum[0] / n, sum[1] / n, sum[2] / n);
        return 0;
    }
    if (cmd == "diff" && argc >= 4) {
        const Image a = Load(argv[2]), b = Load(argv[3]);
        if (a.width != b.width || a.height != b.height) {
            std::printf("changed=1.00000\n");  // a different size is as different as it gets
            return 0;
        }
        const Region r = ParseRegion(a, argc, argv, 4);
        long changed = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) {
                const uint8_t *p = a.At(x, y), *q = b.At(x, y);
                if (std::abs(p[0] - q[0]) > 24 || std::abs(p[1] - q[1]) > 24 || std::abs(p[2] - q[2]) > 24) ++changed;
            }
        const double area = static_cast<double>(r.x1 - r.x0) * (r.y1 - r.y0);
        std::printf("changed=%.5f\n", static_cast<double>(changed) / area);
        return 0;
    }
    std::fprintf(stderr, "usage: window_png_check stats FILE [X0 Y0 X1 Y1] | diff A B [X0 Y0 X1 Y1]\n");
    return 2;
}
