// The screenshot encoder: checksums against published values, and its files read back by a small
// decoder of our own (chunks and their CRCs, the header, the stored deflate blocks, the pixels).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/PngWriter.h"

namespace platform::sdl {
namespace {

uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<uint8_t> data;
};

// Splits a PNG into chunks, failing the test on a bad signature, a chunk past the end or a wrong CRC.
std::vector<Chunk> ReadChunks(const std::vector<uint8_t>& png) {
    const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    EXPECT_GE(png.size(), 8u);
    if (png.size() < 8 || !std::equal(signature, signature + 8, png.begin())) {
        ADD_FAILURE() << "bad signature";
        return chunks;
    }
    size_t at = 8;
    while (at + 12 <= png.size()) {
        const uint32_t length = ReadU32(png, at);
        if (at + 12 + length > png.size()) {
            ADD_FAILURE() << "chunk runs past the end";
            return chunks;
        }
        Chunk c;
        c.type.assign(png.begin() + at + 4, png.begin() + at + 8);
        c.data.assign(png.begin() + at + 8, png.begin() + at + 8 + length);
        EXPECT_EQ(ReadU32(png, at + 8 + length), Crc32(png.data() + at + 4, length + 4)) << "CRC of " << c.type;
        chunks.push_back(std::move(c));
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    return chunks;
}

// Inflates a zlib stream made only of stored blocks, checking the header, each block's length and its
// complement, the final-block flag and the Adler-32 trailer.
std::vector<uint8_t> InflateStored(const std::vector<uint8_t>& z) {
    std::vector<uint8_t> out;
    EXPECT_GE(z.size(), 6u);
    if (z.size() < 6) return out;
    EXPECT_EQ(z[0] & 0x0F, 8) << "deflate";
    EXPECT_EQ(((z[0] << 8) | z[1]) % 31, 0) << "header check bits";
    size_t at = 2;
    bool final = false;
    while (!final && at + 5 <= z.size()) {
        final = z[at] & 1;
        EXPECT_EQ((z[at] >> 1) & 3, 0) << "stored block";
        const uint16_t len = z[at + 1] | (z[at + 2] << 8);
        const uint16_t nlen = z[at + 3] | (z[at + 4] << 8);
        EXPECT_EQ(static_cast<uint16_t>(~len), nlen);
        at += 5;
        if (at + len > z.size()) {
            ADD_FAILURE() << "block runs past the end";
            return out;
        }
        out.insert(out.end(), z.begin() + at, z.begin() + at + len);
        at += len;
    }
    EXPECT_TRUE(final) << "no final block";
    EXPECT_EQ(at + 4, z.size()) << "Adler-32 must close the stream";
    if (at + 4 <= z.size()) {
        EXPECT_EQ(ReadU32(z, at), Adler32(out.data(), out.size()));
    }
    return out;
}

TEST(PngWriterTest, ChecksumsMatchPublishedValues) {
    const std::string digits = "123456789";
    EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(digits.data()), digits.size()), 0xCBF43926u);
    const std::string word = "Wikipedia";
    EXPECT_EQ(Adler32(reinterpret_cast<const uint8_t*>(word.data()), word.size()), 0x11E60398u);
    EXPECT_EQ(Adler32(nullptr, 0), 1u);
    // Long runs of 0xFF push the sums toward overflow between the modulo steps.
    const std::vector<uint8_t> ones(100000, 0xFF);
    uint32_t a = 1, b = 0;
    for (uint8_t v : ones) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    EXPECT_EQ(Adler32(ones.data(), ones.size()), (b << 16) | a);
}

TEST(PngWriterTest, ImagesRoundTripThroughTheirOwnStructure) {
    // Sizes: one pixel, an odd width, and rows that need more than one stored block.
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {3, 2}, {200, 100}, {541, 61}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        std::vector<uint8_t> rgba(static_cast<size_t>(s.w) * s.h * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<uint8_t>(i * 7 + i / 5);
        const std::vector<uint8_t> png = EncodePng(s.w, s.h, rgba.data(), rgba.size());
        const std::vector<Chunk> chunks = ReadChunks(png);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        EXPECT_TRUE(chunks[2].data.empty());

        const std::vector<uint8_t>& ihdr = chunks[0].data;
        ASSERT_EQ(ihdr.size(), 13u);
        EXPECT_EQ(ReadU32(ihdr, 0), static_cast<uint32_t>(s.w));
        EXPECT_EQ(ReadU32(ihdr, 4), static_cast<uint32_t>(s.h));
        EXPECT_EQ(ihdr[8], 8);   // bits per channel
        EXPECT_EQ(ihdr[9], 6);   // RGBA
        EXPECT_EQ(ihdr[10], 0);  // deflate
        EXPECT_EQ(ihdr[11], 0);  // filter method
        EXPECT_EQ(ihdr[12], 0);  // no interlace

        const std::vector<uint8_t> raw = InflateStored(chunks[1].data);
        const size_t row = static_cast<size_t>(s.w) * 4;
        ASSERT_EQ(raw.size(), (row + 1) * s.h);
        for (int y = 0; y < s.h; ++y) {
            EXPECT_EQ(raw[(row + 1) * y], 0) << "row " << y << " filter";
            EXPECT_TRUE(std::equal(rgba.begin() + row * y, rgba.begin() + row * (y + 1), raw.begin() + (row + 1) * y + 1))
                << "row " << y << " pixels";
        }
    }
}

TEST(PngWriterTest, RefusesBadImagesAndUnwritablePaths) {
    const std::vector<uint8_t> pixels(16, 0);
    EXPECT_TRUE(EncodePng(0, 4, pixels.data(), pixels.size()).empty());
    EXPECT_TRUE(EncodePng(2, -1, pixels.data(), pixels.size()).empty());
    EXPECT_TRUE(EncodePng(3, 2, pixels.data(), pixels.size()).empty()) << "buffer smaller than the image";

    std::string error;
    EXPECT_FALSE(WritePng("/nonexistent-folder/shot.png", 2, 2, pixels, &error));
    EXPECT_NE(error.find("/nonexistent-folder/shot.png"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(WritePng("unused.png", 0, 0, pixels, &error));
    EXPECT_FALSE(error.empty());
}

TEST(PngWriterTest, WritesTheEncodedBytesToTheFile) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "png_writer_test.png";
    std::vector<uint8_t> pixels(2 * 2 * 4);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(40 * i);
    std::string error;
    ASSERT_TRUE(WritePng(path.string(), 2, 2, pixels, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, EncodePng(2, 2, pixels.data(), pixels.size()));
    std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform::sdl
