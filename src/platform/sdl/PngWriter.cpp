/*
 * Turns an RGBA image into PNG bytes in memory and can save them to disk. EncodePng puts a filter
 * byte before each row, wraps the rows in a zlib stream of stored blocks and frames that stream
 * with PNG chunks. Adler32 covers the raw rows inside the stream, while Crc32 covers a chunk's
 * type and data. WritePng runs the encoder first, so a bad image size is reported before the
 * output file is opened.
 */
#include "platform/sdl/PngWriter.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace platform::sdl {
namespace {

constexpr size_t kMaxStoredBlock = 65535;  // a stored deflate block holds at most this many bytes

// Builds the table on the first call and reuses it afterwards; the language makes that first
// initialisation thread-safe. Entry n is the result of running the byte n through eight
// shift-and-xor steps, so Crc32 can take a whole byte per lookup.
const std::array<uint32_t, 256>& CrcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

// High byte first, as PNG lengths, CRCs and the zlib Adler-32 require: 13 becomes 00 00 00 0D.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 24));
    out.push_back(static_cast<uint8_t>(v >> 16));
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

// Appends length, type, data and the CRC of type + data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutU32(out, static_cast<uint32_t>(size));
    // An index, not a pointer, since the inserts below may reallocate the vector.
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    // The 4 extra bytes are the chunk type; the length field is left out of the CRC.
    PutU32(out, Crc32(out.data() + typeAt, size + 4));
}

}  // namespace

// The xor on entry undoes the xor on exit, so passing an earlier result as crc continues that
// checksum over the next piece of data.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc) {
    const auto& table = CrcTable();
    uint32_t c = crc ^ 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The low half is 1 plus the sum of the bytes, the high half the sum of those running totals, both
// modulo 65521. Starting from 1, the single byte 97 gives a = 98 and b = 98, so 0x00620062. An
// earlier result can be passed in to continue it.
uint32_t Adler32(const uint8_t* data, size_t size, uint32_t adler) {
    constexpr uint32_t kMod = 65521;
    uint32_t a = adler & 0xFFFFu, b = adler >> 16;
    while (size > 0) {
        // 5552 bytes is the longest run whose sums cannot overflow 32 bits before the modulo.
        const size_t run = size < 5552 ? size : 5552;
        for (size_t i = 0; i < run; ++i) {
            a += data[i];
            b += a;
        }
        a %= kMod;
        b %= kMod;
        data += run;
        size -= run;
    }
    return (b << 16) | a;
}

std::vector<uint8_t> EncodePng(int width, int height, const uint8_t* rgba, size_t byteCount) {
    if (width <= 0 || height <= 0 || !rgba) return {};
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    if (byteCount < rowBytes * static_cast<size_t>(height)) return {};

    // Raw scanlines: a filter byte (0, none) before each row.
    std::vector<uint8_t> raw;
    raw.reserve((rowBytes + 1) * height);
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        const uint8_t* row = rgba + rowBytes * y;
        raw.insert(raw.end(), row, row + rowBytes);
    }

    // zlib stream: header (deflate, 32K window, no dictionary, check bits), stored blocks, Adler-32.
    std::vector<uint8_t> z;
    // A 100x200 image has 200 rows of 401 bytes, 80200 in all, so 2 blocks: 65535 and 14665 bytes.
    // An exact multiple of 65535 merely reserves one block header too many.
    const size_t blocks = raw.size() / kMaxStoredBlock + 1;
    z.reserve(raw.size() + blocks * 5 + 6);
    z.push_back(0x78);
    z.push_back(0x01);
    size_t at = 0;
    do {
        const size_t n = std::min(kMaxStoredBlock, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        // The length is followed by its ones' complement, both low byte first: 14665 (0x3949) is
        // written 49 39 B6 C6.
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    PutU32(z, Adler32(raw.data(), raw.size()));

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, header chunk, end chunk and the framing of the data chunk take 57 bytes, so 64
    // avoids a further reallocation.
    png.reserve(z.size() + 64);
    uint8_t ihdr[13];
    const uint32_t w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    const uint8_t dims[8] = {uint8_t(w >> 24), uint8_t(w >> 16), uint8_t(w >> 8), uint8_t(w),
                             uint8_t(h >> 24), uint8_t(h >> 16), uint8_t(h >> 8), uint8_t(h)};
    std::memcpy(ihdr, dims, 8);
    ihdr[8] = 8;   // bit depth
    ihdr[9] = 6;   // colour type: RGBA
    ihdr[10] = 0;  // compression: deflate
    ihdr[11] = 0;  // filter method 0
    ihdr[12] = 0;  // no interlace
    PutChunk(png, "IHDR", ihdr, sizeof ihdr);
    PutChunk(png, "IDAT", z.data(), z.size());
    PutChunk(png, "IEND", nullptr, 0);
    return png;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string* error) {
    const std::vector<uint8_t> png = EncodePng(width, height, rgba.data(), rgba.size());
    if (png.empty()) {
        if (error) *error = "png: bad image size " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        if (error) *error = "png: cannot open " + path + " for writing";
        return false;
    }
    const bool ok = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can first show up here.
    // The file is closed even after a short write.
    const bool closed = std::fclose(f) == 0;
    if (!ok || !closed) {
        if (error) *error = "png: cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace platform::sdl
