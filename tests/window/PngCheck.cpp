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
// The decoder reads 8-bit RGB or RGBA PNGs whose image data is in stored (uncompressed) deflate blocks,
// which is what the game's screenshot writer produces; anything else is refused with a reason.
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

namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top-down rows
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

[[noreturn]] void Fail(const std::string& file, const std::string& why) {
    std::fprintf(stderr, "window_png_check: %s: %s\n", file.c_str(), why.c_str());
    std::exit(2);
}

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

Image Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "cannot open");
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (d.size() < 8 || !std::equal(kSignature, kSignature + 8, d.begin())) Fail(file, "not a PNG");
    Image img;
    int channels = 0;
    std::vector<uint8_t> zdata;
    for (size_t p = 8; p + 12 <= d.size();) {
        const uint32_t len = Be32(&d[p]);
        if (p + 12 + len > d.size()) Fail(file, "truncated chunk");
        const std::string type(reinterpret_cast<const char*>(&d[p + 4]), 4);
        const uint8_t* body = &d[p + 8];
        if (type == "IHDR") {
            img.width = static_cast<int>(Be32(body));
            img.height = static_cast<int>(Be32(body + 4));
            if (body[8] != 8 || (body[9] != 6 && body[9] != 2) || body[12] != 0)
                Fail(file, "only 8-bit RGB or RGBA without interlace is read");
            channels = body[9] == 6 ? 4 : 3;
        } else if (type == "IDAT") {
            zdata.insert(zdata.end(), body, body + len);
        } else if (type == "IEND") {
            break;
        }
        p += 12 + len;
    }
    if (img.width <= 0 || img.height <= 0 || img.width > 16384 || img.height > 16384) Fail(file, "bad size");
    // zlib header, then deflate blocks: stored ones only.
    std::vector<uint8_t> raw;
    size_t p = 2;
    for (bool last = false; !last;) {
        if (p + 5 > zdata.size()) Fail(file, "truncated image data");
        const uint8_t header = zdata[p];
        last = header & 1;
        if (((header >> 1) & 3) != 0) Fail(file, "compressed deflate blocks are not read by this checker");
        const uint16_t len = uint16_t(zdata[p + 1] | zdata[p + 2] << 8);
        const uint16_t nlen = uint16_t(zdata[p + 3] | zdata[p + 4] << 8);
        if (uint16_t(~nlen) != len || p + 5 + len > zdata.size()) Fail(file, "broken stored block");
        raw.insert(raw.end(), zdata.begin() + static_cast<long>(p + 5), zdata.begin() + static_cast<long>(p + 5 + len));
        p += 5 + len;
    }
    const size_t stride = static_cast<size_t>(img.width) * channels;
    if (raw.size() < (stride + 1) * img.height) Fail(file, "too little image data");
    std::vector<uint8_t> prev(stride, 0), row(stride);
    img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
    for (int y = 0; y < img.height; ++y) {
        const uint8_t* src = &raw[y * (stride + 1)];
        const uint8_t filter = src[0];
        for (size_t i = 0; i < stride; ++i) {
            const int a = i >= static_cast<size_t>(channels) ? row[i - channels] : 0;
            const int b = prev[i];
            const int c = i >= static_cast<size_t>(channels) ? prev[i - channels] : 0;
            int v = src[1 + i];
            switch (filter) {
                case 0: break;
                case 1: v += a; break;
                case 2: v += b; break;
                case 3: v += (a + b) / 2; break;
                case 4: v += Paeth(a, b, c); break;
                default: Fail(file, "bad row filter");
            }
            row[i] = static_cast<uint8_t>(v);
        }
        for (int x = 0; x < img.width; ++x) {
            uint8_t* out = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
            for (int ch = 0; ch < 3; ++ch) out[ch] = row[x * channels + ch];
            out[3] = channels == 4 ? row[x * channels + 3] : 255;
        }
        prev.swap(row);
    }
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
