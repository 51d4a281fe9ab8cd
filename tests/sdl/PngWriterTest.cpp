// The screenshot encoder: checksums against published values, and its files read back by the tests'
// own decoder (chunks and their CRCs, the header, the stored deflate blocks, the pixels).
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdl/PngWriter.h"
#include "support/PngDecode.h"

namespace platform::sdl {
namespace {

uint32_t ReadU32(const std::vector<uint8_t>& b, size_t at) { return testsupport::PngBe32(&b[at]); }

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
        // The decoder checks the signature, each chunk's length and CRC, the zlib header, every stored
        // block's length and complement, the final-block flag and the Adler-32 trailer.
        const testsupport::DecodedPng decoded = testsupport::DecodePng(png);
        ASSERT_EQ(decoded.error, "");
        const std::vector<testsupport::PngChunk>& chunks = decoded.chunks;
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

        const std::vector<uint8_t>& raw = decoded.raw;
        const size_t row = static_cast<size_t>(s.w) * 4;
        ASSERT_EQ(raw.size(), (row + 1) * s.h);
        for (int y = 0; y < s.h; ++y) {
            EXPECT_EQ(raw[(row + 1) * y], 0) << "row " << y << " filter";
            EXPECT_TRUE(std::equal(rgba.begin() + row * y, rgba.begin() + row * (y + 1), raw.begin() + (row + 1) * y + 1))
                << "row " << y << " pixels";
        }
        EXPECT_EQ(decoded.rgba, rgba);

        // The decoder does notice damage: any byte changed after the signature fails a check.
        for (size_t at : {size_t{12}, size_t{20}, png.size() / 2, png.size() - 1}) {
            std::vector<uint8_t> damaged = png;
            damaged[at] ^= 0x10;
            EXPECT_NE(testsupport::DecodePng(damaged).error, "") << "byte " << at;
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
